// Arbitrary bytes as the guide file that the add dialogue reads: the title goes to the
// list and the rest, cleaned, to the new source, which must then hold only the lines a
// source may hold.
#include <cstddef>
#include <cstdint>
#include <string>

#include "console/file_services.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/targets.h"
#include "guides/add_remove.h"
#include "guides/guide_list.h"
#include "shell/globals.h"

int fuzz::FuzzAddGuide(const uint8_t* data, size_t size) {
  HeadlessConsole& con = fuzz::FreshRun(0);
  fuzz::Put("sorvel.sgl", "First guide\r\nSecond guide\r\n");
  fuzz::Put("1.sgl", "GEN 1:1\r\n");
  fuzz::Put("2.sgl", "[Heading]\r\nGEN 1:2\r\n");
  fuzz::Put("g.txt", std::string(reinterpret_cast<const char*>(data), size));
  if (!fuzz::Call(LoadGuideList)) fuzz::Fail("the guide list did not load");
  con.Keys("g.txt");
  for (int i = 0; i < 20; ++i) con.Press(PlainKey(ascii::kEnter));
  if (!fuzz::Call(AddGuide)) return 0;
  if (GuideCount != 3 || CurrentGuide != 3) fuzz::Fail("the guide was not added");

  TextFile source;
  if (!fuzz::Call([&] { OpenRead(source, "3.sgl"); })) fuzz::Fail("no source written");
  fuzz::Call([&] {
    while (!AtEnd(source)) {
      const std::string line = ReadLine(source, 255);
      if (line.empty() || line[0] == ' ' || line[0] == ';')
        fuzz::Fail("a source line that adding must drop: [" + line + "]");
      if (line.find(" ;") != std::string::npos) fuzz::Fail("a trailing comment kept: " + line);
    }
    Close(source);
  });
  return 0;
}

// sorvel_test_data DIR: writes the small data set of the tests (data_dir.h) into DIR,
// making it when it is missing, for the shell tests, which then add or replace the
// files their checks are about.
#include <cstdio>

#include "support/data_dir.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: sorvel_test_data DIR\n");
    return 2;
  }
  if (!WriteSmallDataSet(argv[1])) {
    std::fprintf(stderr, "sorvel_test_data: cannot write the data set into %s\n", argv[1]);
    return 1;
  }
  return 0;
}

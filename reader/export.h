// W in the pager: writes the loaded document's file to a file or device.
#pragma once

void ExportDocument();

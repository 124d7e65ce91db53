// Turns a study guide's source n.sgl into its readable document n.csg.
#pragma once

void CompileGuide();

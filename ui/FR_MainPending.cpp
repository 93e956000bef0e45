// SCRATCH ONLY
#include "ui/FR_Main.h"
void TfMain::RunManyLines() {}
void TfMain::ExtractSWFFrames() {}
void TfMain::ExtractMovieFrames() {}
void TfMain::AddSpecialFrame(int) {}

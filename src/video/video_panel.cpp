// Opening a video file into the video panel.
#include "app/unit1.h"

void TForm1::BindVideoEvents() {}

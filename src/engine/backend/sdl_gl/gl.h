#pragma once
// The one place the renderer takes its GL declarations from: the GLES 3.0
// API, which desktop GL 3.3 core contexts also provide.
#include <GLES3/gl3.h>

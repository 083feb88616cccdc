#pragma once

// Private to the layer: all that its classes need of a toolkit, one header a
// concern in backend/. Exactly one backend is built into a program, chosen by
// VCL_BACKEND: qt/, win32/, web/ or null/; null/ is the one to copy for a new one.

#include "backend/Locale.h"
#include "backend/Loop.h"
#include "backend/Peers.h"
#include "backend/Process.h"
#include "backend/Screen.h"
#include "Errors.h"
#include "Sentences.h"
#include "Text.h"

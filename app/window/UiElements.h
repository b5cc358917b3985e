#pragma once
// The UI elements and their hit test live in the app layer (no SDL), where the scenario driver
// uses them too; this header keeps the window's includes working.
#include "app/UiElements.h"

// The UI kit in one include: windows, dialogs, controls, drawing, boxes,
// common dialogs, resources, single instance.
#pragma once

#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Draw.h"
#include "platform/ui/Instance.h"
#include "platform/ui/Resource.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowBars.h"

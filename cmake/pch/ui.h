// The widget libraries' common headers, compiled once a build (TERVO_PCH).
#pragma once
#include "core.h"
#include <QtWidgets>

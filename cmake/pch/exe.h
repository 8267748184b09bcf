// The test programs', benchmarks' and programs' common headers, compiled once a build (TERVO_PCH).
#pragma once
#include "ui.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>

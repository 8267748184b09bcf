// The test programs' common headers, compiled once a build (TERVO_PCH): the widget set,
// temporary folders and GoogleTest. System headers only.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtWidgets>
#include <gtest/gtest.h>

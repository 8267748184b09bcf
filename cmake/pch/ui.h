// The widget libraries', the programs' and the benchmarks' common headers, compiled once a build
// (TERVO_PCH): the core set and Qt Widgets. System headers only, so the compiled header holds no
// path of the checkout.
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
#include <QtWidgets>

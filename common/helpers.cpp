/*
 * Answers small questions about paths, text, numbers, the user and the machine, mostly by passing
 * them to Qt or the C library. The procedures keep no state of their own; the exceptions to pure
 * input and output are the free-window search, which reads G.Windows, and the pointer reset, which
 * changes Qt's cursor stack. EnsureFolder is built on IsFolderExist, and IsBetween on MinDouble
 * and MaxDouble.
 */
#include "common/helpers.h"

#include "platform/printer/printers.h"

#include "platform/grid/valuetext.h"
#include "common/globals.h"
#include "common/language.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QStandardPaths>
#include <QSysInfo>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <pwd.h>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace MainSUB {

int16_t IsFileExist(QString path)
{
    // Only one "/" goes, so "/" alone becomes empty and gives 0 at the next test.
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    if (path.isEmpty() || path.contains(QLatin1Char('*')) || path.contains(QLatin1Char('?')))
        return 0;
    const QFileInfo fi(path);
    return fi.exists() && !fi.isDir() ? -1 : 0;
}

int16_t IsFolderExist(const QString& path)
{
    if (path.isEmpty())
        return 0;
    return QFileInfo(path).isDir() ? -1 : 0;
}

bool EnsureFolder(const QString& path)
{
    if (IsFolderExist(path))
        return true;
    // The result of mkpath is not used; the second look at the disk decides, so a folder that
    // something else created meanwhile counts as success.
    QDir().mkpath(path);
    return IsFolderExist(path) != 0;
}

QString SplitPath(const QString& path, QString& baseName, QString& fileName)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        throw std::invalid_argument("path without a folder separator");
    fileName = path.mid(slash + 1);
    // The extension starts at the last "." that is not the name's last character.
    qsizetype dot = -1;
    // Starting at the last character but one passes over a final ".": "x.tar.gz" gives base name
    // "x.tar", while "notes." has no extension and stays whole.
    for (qsizetype i = fileName.size() - 2; i >= 0; --i)
        if (fileName[i] == QLatin1Char('.')) {
            dot = i;
            break;
        }
    baseName = dot < 0 ? fileName : fileName.left(dot);
    return path.left(slash + 1);
}

int16_t CountDecimals(QString& text)
{
    text = text.trimmed();
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    return dot < 0 ? 0 : int16_t(text.size() - dot - 1);
}


QString FormatByDecimals(int16_t& decimals, double value)
{
    // Written back before the finite test, so the caller's count is normalised for infinity and
    // NaN too.
    decimals = int16_t(platform::valuetext::valueDecimals(decimals));
    if (!std::isfinite(value))
        return QString::number(value);
    const QChar sep = QLocale().decimalPoint().at(0);
    QString t = platform::valuetext::fixedText(value, decimals, sep);
    if (decimals > 4) {
        // Beyond the fixed patterns the value's own digits: no row of padding zeros.
        while (t.endsWith(u'0'))
            t.chop(1);
        if (t.endsWith(sep))
            t.chop(1);
    }
    return t;
}

QString GetAlarmKindText(uint8_t kind)
{
    if (kind == 0)
        return {};
    if (kind <= 4)
        return Common::GetLangText(int16_t(276 + kind));
    if (kind == 5)
        return Common::GetLangText(269);
    return QStringLiteral("ON");
}

int16_t GetFreeGroupNo()
{
    // The number is not reserved: until the caller sets GroupInUse, a second call returns the same
    // one.
    for (int w = 1; w <= kWindowCount; ++w)
        if (G.Windows[w].GroupInUse == 0)
            return int16_t(w);
    return 0;
}

void ResetMousePointer()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    // Override cursors form a stack, so one restore would only uncover the cursor set before; the
    // loop empties it.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

} // namespace MainSUB

namespace Common {

int16_t MaxInteger(int16_t a, int16_t b) { return a < b ? b : a; }
int32_t MaxLong(int32_t a, int32_t b) { return a < b ? b : a; }
int32_t MinLong(int32_t a, int32_t b) { return b < a ? b : a; }
double MaxDouble(double a, double b) { return a >= b ? a : b; }
double MinDouble(double a, double b) { return a > b ? b : a; }

int16_t IsBetween(double x, double a, double b)
{
    // A NaN in x or in either bound makes one of the comparisons false and gives 0.
    return MinDouble(a, b) <= x && x <= MaxDouble(a, b) ? -1 : 0;
}

int16_t IsSameText(const QString& a, const QString& b, bool lower)
{
    if (lower)
        return a.toLower() == b.toLower() ? -1 : 0;
    return a == b ? -1 : 0;
}

int16_t ContainsText(const QString& text, const QString& part)
{
    // Qt finds an empty part in an empty text, so this case must be answered first. An empty part
    // in a non-empty text gives -1.
    if (text.isEmpty())
        return 0;
    return text.contains(part, Qt::CaseSensitive) ? -1 : 0;
}

int32_t ShiftLeft(int32_t value, int n)
{
    // The second modulo brings negative counts into 0..255: -1 becomes 255 and so gives 0, and
    // -256 becomes 0 and leaves the value as it is.
    n = ((n % 256) + 256) % 256;
    if (n == 0)
        return value;
    // C++ does not define a 32-bit shift by 32 or more.
    if (n >= 32)
        return 0;
    return int32_t(uint32_t(value) << n);
}

} // namespace Common

namespace Win32API {

QString GetLoginUserName()
{
    char buf[1024];
    passwd pw{};
    passwd* res = nullptr;
    // pw_name points into buf, so it is copied into a QString before buf goes out of scope. An
    // account record that is absent or too long for buf leads to the USER variable.
    if (getpwuid_r(geteuid(), &pw, buf, sizeof buf, &res) == 0 && res && res->pw_name)
        return QString::fromLocal8Bit(res->pw_name).left(255);
    return qEnvironmentVariable("USER").left(255);
}

QString GetMachineName() { return QSysInfo::machineHostName().left(255); }

} // namespace Win32API

namespace PdfPrinterName {

QString GetPdfPrinterName(int32_t kind)
{
    return kind == 0 ? platform::kPdfPrinterName : QString();
}

} // namespace PdfPrinterName

namespace ms2ieee {

float BytesToSingle(std::span<const uint8_t> bytes)
{
    if (bytes.size() < 4)
        throw std::out_of_range("fewer than four bytes for a single");
    // Assembling by shifts gives the same result on any host byte order: 00 00 80 3F becomes
    // 0x3F800000, which is 1.0. The casts come first because a byte of 0x80 or more shifted by 24
    // would overflow int.
    const uint32_t b = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                       uint32_t(bytes[3]) << 24;
    float f;
    std::memcpy(&f, &b, 4);
    return f;
}

} // namespace ms2ieee

namespace ScrollTM {

QString GetSpecialFolder(int32_t csidl)
{
    if (csidl != 26)
        return {};
    QString path = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    // The loop above stops at one character, so a bare root is still "/" here and is turned into
    // "".
    return path == QLatin1String("/") ? QString() : path;
}

} // namespace ScrollTM

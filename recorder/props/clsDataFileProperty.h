#pragma once
// The properties of one loaded data file (or audit file): period, interval, record count,
// instrument identity, the device settings file in force and the four signatures; and the
// signature lines of the printouts.
#include "recorder/props/clsSign.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace recorder::ztf {
class ZtfFile;
}

class clsDataFileProperty {
public:
    QString StartDate;
    QString EndDate;
    QString interval;
    QString DataCount;
    QString InstrumentName;
    QString SerialNumber;
    QString MainCPUVersion;
    QString DataFileName;
    QString SettingFileName;

    // Created with the object on first use; may be replaced as a whole.
    std::shared_ptr<clsSign> SignData() const;
    void SetSignData(std::shared_ptr<clsSign> sign) { sign_ = std::move(sign); }

    // DataFileName, " ", text 418, then the signers of slots 0..3 joined by ", ".
    QString GetPrintableSignData() const;
    // Text 418, then for slots 0..3 the signer when its flag is non-zero (else ""), joined by
    // ", " (the three separators are always there).
    QString GetPrintableFirstPageSignData(int16_t flag0, int16_t flag1, int16_t flag2,
                                          int16_t flag3) const;

private:
    mutable std::shared_ptr<clsSign> sign_;
};

// The trend window's collection of file properties, one a file in list order. Dialogs keep
// the collection by reference while it is shown.
using FilePropertyCollection = std::vector<std::shared_ptr<clsDataFileProperty>>;

namespace recorder {

// The sampling interval in tenths of a second as text: below 600 the seconds followed by
// text 195, else the minutes followed by text 196 (shortest decimal text, locale separator).
QString FormatIntervalText(int32_t tenths);

// Recorder seconds as "<long date> hh:nn:ss" (the locale's long date pattern and time
// separator); "" for 0 seconds when emptyForZero.
QString LongDateTimeText(int64_t seconds, bool emptyForZero = false);
// The general date text: the long date, then the time "h:nn:ss" unless it is midnight.
QString GeneralDateText(int64_t seconds);

// Fills one property object from a decoded data file (N2V or N3V) as the ZTF loader does.
// `fileName` is the list entry's name without its folder.
std::shared_ptr<clsDataFileProperty> MakeFileProperty(const ztf::ZtfFile& file, const QString& fileName);
// The same for an audit file (ZTA): the end date is the start plus the records' span rounded
// half to even (the start itself without records), and every signature date is the general
// date text, with "." and the milliseconds when they are not 0.
std::shared_ptr<clsDataFileProperty> MakeAuditFileProperty(const ztf::ZtfFile& file, const QString& fileName);

} // namespace recorder

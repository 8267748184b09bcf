// The section getters of the settings object: every value leaves it as text.
#include "parameters/clsVDS.h"
#include "parameters/vdsreader.h"

#include <string>

namespace {

[[noreturn]] void outOfRange(const char* getter, int32_t i)
{
    throw std::out_of_range(std::string(getter) + ": index " + std::to_string(i) + " is outside its table");
}

template <class Table>
const auto& at(const Table& t, int32_t i, const char* getter)
{
    if (i < 0 || size_t(i) >= t.size())
        outOfRange(getter, i);
    return t[size_t(i)];
}

template <size_t N>
QString sel(const std::array<QString, N>& fields, int32_t Ex)
{
    return Ex >= 0 && size_t(Ex) < N ? fields[size_t(Ex)] : QString();
}

QString masked() { return QString::fromLatin1(clsVDS::kMasked); }

} // namespace

int32_t clsVDS::getCount(int32_t Ex) const
{
    switch (Ex) {
    case 0: return ComCount;
    case 1: return InputCHCount;
    case 2: return GroupCHCount;
    case 3: return GroupCount;
    case 4: return 50;
    case 5:
    case 6: return 5;
    case 7: return 100;
    case 8: return 4;
    case 9: return 7;
    default: return 0;
    }
}

QString clsVDS::getDisplay(int32_t Ex) const { return sel(display_, Ex); }
QString clsVDS::getOther(int32_t Ex) const { return sel(other_, Ex); }

QString clsVDS::getBldCOM2Up(int32_t Ex, int32_t index) const
{
    return sel(at(com2Up_, index, "getBldCOM2Up"), Ex);
}

QString clsVDS::getBldCOM2Lo(int32_t Ex, int32_t index) const
{
    return sel(at(com2Lo_, index, "getBldCOM2Lo"), Ex);
}

QString clsVDS::getBldCH(int32_t Ex, int32_t index) const { return sel(at(bldCH_, index, "getBldCH"), Ex); }

QString clsVDS::getInputCH(int32_t Ex, int32_t index) const
{
    const auto& e = at(inputCH_, index, "getInputCH");
    return Ex == 17 || Ex == 18 ? QString() : sel(e, Ex);
}

QString clsVDS::getDispCH(int32_t Ex, int32_t index) const { return sel(at(dispCH_, index, "getDispCH"), Ex); }

QString clsVDS::getDispGr(int32_t Ex, int32_t index, int32_t chno) const
{
    const DisplayGroup& g = at(dispGr_, index, "getDispGr");
    switch (Ex) {
    case 0: return g.f0;
    case 1: return g.f1;
    case 2: return at(g.slot2, chno, "getDispGr");
    case 3: return at(g.slot3, chno, "getDispGr");
    case 4: return g.f4;
    case 5: return at(g.line5, chno, "getDispGr");
    case 6: return at(g.line6, chno, "getDispGr");
    case 7: return at(g.line7, chno, "getDispGr");
    case 8: return at(g.slot8, chno, "getDispGr");
    default: return {};
    }
}

QString clsVDS::getCalReset(int32_t Ex) const
{
    return Ex == 4 || Ex == 5 ? QString() : sel(calReset_, Ex);
}

QString clsVDS::getDispCmn(int32_t Ex) const { return sel(dispCmn_, Ex); }

QString clsVDS::getAlarm(int32_t Ex, int32_t index, int32_t AlmLv) const
{
    return sel(at(at(alarm_, index, "getAlarm"), AlmLv, "getAlarm"), Ex);
}

QString clsVDS::GetFile(int32_t Ex, int32_t index) const { return sel(at(file_, index, "GetFile"), Ex); }
QString clsVDS::getMessage(int32_t Ex, int32_t index) const { return sel(at(message_, index, "getMessage"), Ex); }

QString clsVDS::getMailCond(int32_t Ex, int32_t index) const
{
    const auto& e = at(mailCond_, index, "getMailCond");
    return Ex == 0 || Ex == 1 || Ex == 2 || Ex == 3 || Ex == 6 || Ex == 9 ? e[size_t(Ex)] : QString();
}

QString clsVDS::getBldPLC(int32_t Ex, int32_t index) const { return sel(at(plc_, index, "getBldPLC"), Ex); }

QString clsVDS::getCom(int32_t Ex, int32_t index) const
{
    switch (Ex) {
    case 6:
    case 17: return masked(); // passwords
    case 11: return at(mailAddress_, index, "getCom");
    case 12: return at(mailChannels_, index, "getCom");
    case 41: return at(deviceFlag_, index, "getCom");
    case 42: return at(deviceHex_, index, "getCom");
    case 32:
    case 33:
    case 35:
    case 36: return {};
    default: return sel(com_, Ex);
    }
}

QString clsVDS::getKeyLock(int32_t Ex) const { return sel(keyLock_, Ex); }

QString clsVDS::getPassWord(int32_t Ex, int32_t index) const
{
    if (index < 0 || index >= passwordEntries_)
        outOfRange("getPassWord", index);
    return Ex >= 0 && Ex <= 2 ? masked() : QString();
}

QString clsVDS::getSchedule(int32_t Ex) const
{
    auto date = [&](const RawDate& d) {
        return d.read ? VdsReader::FormatDate(d.a, d.b, d.c, dateOrder_) : QString();
    };
    switch (Ex) {
    case 1: return date(scheduleDates_[0]);
    case 4: return date(scheduleDates_[1]);
    default: return sel(schedule_, Ex);
    }
}

QString clsVDS::getInternal(int32_t Ex) const { return sel(internal_, Ex); }
QString clsVDS::getHome(int32_t Ex) const { return sel(home_, Ex); }

QString clsVDS::getDate(int32_t Ex) const
{
    switch (Ex) {
    case 0: return dateOrder_;
    case 1: return date_.read ? VdsReader::FormatDate(date_.a, date_.b, date_.c, dateOrder_) : QString();
    case 2: return clock_;
    default: return {};
    }
}

QString clsVDS::getOption(int32_t Ex, int32_t index) const { return sel(at(option_, index, "getOption"), Ex); }

namespace {
template <class Account>
QString accountField(const Account& a, int32_t Ex, int32_t OldPassIndex, const char* getter)
{
    switch (Ex) {
    case 0: return a.id;
    case 1: return masked(); // password
    case 2: return a.name;
    case 3: return a.authority < 0 ? QString() : QString::number(a.authority);
    case 4: return a.sel4;
    case 5:
        if (OldPassIndex < 0 || OldPassIndex > 9)
            outOfRange(getter, OldPassIndex);
        return masked(); // old passwords
    default: return {};
    }
}
} // namespace

QString clsVDS::getAdminSet(int32_t Ex, int32_t index, int32_t OldPassIndex) const
{
    return accountField(at(admin_, index, "getAdminSet"), Ex, OldPassIndex, "getAdminSet");
}

QString clsVDS::getUserSet(int32_t Ex, int32_t index, int32_t OldPassIndex) const
{
    const Account& a = at(user_, index, "getUserSet");
    if (Ex != 3 || a.authority < 0)
        return accountField(a, Ex, OldPassIndex, "getUserSet");
    // An authority number outside the table is shown as its number + 1, as an unnamed one is,
    // so one unused account slot cannot stop the list.
    if (a.authority >= int32_t(authority_.size()))
        return QString::number(a.authority + 1);
    const QString name = authority_[size_t(a.authority)].name;
    return name.isEmpty() ? QString::number(a.authority + 1) : name;
}

QString clsVDS::getAuthority(int32_t Ex, int32_t index, int32_t AuthoNo) const
{
    const Authority& a = at(authority_, index, "getAuthority");
    if (Ex == 0)
        return a.name;
    if (Ex == 1)
        return at(a.flags, AuthoNo, "getAuthority");
    return {};
}

QString clsVDS::getLoginSet(int32_t Ex) const
{
    if (Ex == 1 || Ex == 2)
        return masked(); // login secrets
    return sel(login_, Ex);
}

QString clsVDS::getSignature(int32_t index) const { return at(signature_, index, "getSignature"); }

QString clsVDS::getAbnormal(int32_t Ex) const
{
    return Ex == 0 || Ex == 1 ? QStringLiteral("0") : QString();
}

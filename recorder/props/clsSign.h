#pragma once
// The four electronic signature slots of one data or audit file: signer name, level (the
// meaning the recorder stores) and date text per slot 0..3.
#include <QString>
#include <array>
#include <cstdint>

class clsSign {
public:
    static constexpr int kSlots = 4;

    // A slot outside 0..3 throws std::out_of_range and stores nothing.
    QString getSignName(int32_t index) const { return names_.at(check(index)); }
    QString getSignLv(int32_t index) const { return levels_.at(check(index)); }
    QString getSignDate(int32_t index) const { return dates_.at(check(index)); }
    void setSignName(int32_t index, const QString& text) { names_.at(check(index)) = text; }
    void setSignLv(int32_t index, const QString& text) { levels_.at(check(index)) = text; }
    void setSignDate(int32_t index, const QString& text) { dates_.at(check(index)) = text; }
    // The level text of a slot that carries a signer name, else "".
    QString GetPrintSignLevel(int32_t index) const;

private:
    static size_t check(int32_t index);
    std::array<QString, kSlots> names_, levels_, dates_;
};

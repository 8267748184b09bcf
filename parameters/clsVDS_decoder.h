#pragma once
// The one forward pass over an unmasked settings image that fills a clsVDS (head, then the body
// blocks in their fixed order). Private to the settings object.
#include "parameters/clsVDS.h"
#include "parameters/vdsreader.h"

#include <vector>

class clsVDS::Decoder {
public:
    // With `zeroFrom` at or above 0 every byte from that offset on reads as 0 and the pass
    // never stops: the second pass over a file whose first pass stopped there.
    Decoder(clsVDS& target, const std::vector<uint8_t>& image, int32_t zeroFrom = -1);
    // Throws DecodeStop at the first field that cannot be read.
    void run();

private:
    QString code(int32_t table);
    int32_t byte();
    QString byteText();
    void skip(int32_t width);
    void head();
    void otherBlock();
    void firstHalf();
    void secondHalf();
    void trailer();
    QString hourMinute();
    RawDate rawDate();
    void comEntry(size_t k);
    void displayGroup(DisplayGroup& g);
    void fileRecord(std::array<QString, 13>& f);
    void marker(std::array<QString, 3>& m);
    void plc(std::array<QString, 4>& p);
    void account(Account& a);

    clsVDS& o_;
    VdsReader r_;
    int32_t pos_ = 0;
    std::vector<int32_t> displayKinds_;
};

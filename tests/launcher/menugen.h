#pragma once
// Menus of many items for the launcher's tests and benchmarks: complete sections, each with every
// key the close writes and in the form it writes them (LF line ends), of items of 3 by 3 pixels
// side by side over a window of 640 by 480.
#include <QByteArray>

namespace kobrite::test {

// `colour` colour buttons, `image` image buttons and `texts` texts, in that order; captions "B<n>"
// and "T<n>", image buttons hinted "I<n>".
inline QByteArray menuOfItems(int colour, int image, int texts)
{
    const QByteArray font = "FaceName=\xEF\xBC\xAD\xEF\xBC\xB3 \xEF\xBC\xB0\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF\n"
                            "LogFont=-12,0,0,0,400,0,0,0,128,3,2,1,50\n";
    const QByteArray command = "Verb=\nCommand=\nParameter=\nShow=0\nExit=0\nMsgShow=0\nMsgText=\n";
    QByteArray ini = "[MainWindow]\nWidth=640\nHeight=480\nTitle=CD-R Plinkrad EX\nShowBar=1\nGridColor=0x800000\n"
                     "GridWidth=10\nBGColor=0xFFFFFF\nButtonBGColor=0xC0C0C0\nButtonFGColor=0x000000\nImagePath=\n"
                     "IconPath=\nShowError=1\nMinBox=0\n" + font + "MoviePath=\n[Settings]\nColorButton=" +
                     QByteArray::number(colour) + "\nImageButton=" + QByteArray::number(image) + "\nStatic=" +
                     QByteArray::number(texts) + '\n';
    ini.reserve(qsizetype(colour + image + texts) * 260);
    int at = 0;
    auto place = [&at](int size) {
        const int x = at % 213 * 3, y = at / 213 % 160 * 3;
        ++at;
        return QByteArray::number(x) + ',' + QByteArray::number(y) +
               (size ? ',' + QByteArray::number(x + size) + ',' + QByteArray::number(y + size) : QByteArray());
    };
    for (int i = 0; i < colour; ++i)
        ini += "[ColorButton" + QByteArray::number(i) + "]\nCaption=B" + QByteArray::number(i) + '\n' + font +
               "Style=1\nVCenter=1\nBGColor=0xC0C0C0\nFGColor=0x000000\nRect=" + place(3) + "\nHint=\n" + command;
    for (int i = 0; i < image; ++i)
        ini += "[ImageButton" + QByteArray::number(i) + "]\nImagePath0=\nImagePath1=\nPosition=" + place(0) +
               "\nHint=I" + QByteArray::number(i) + '\n' + command;
    for (int i = 0; i < texts; ++i)
        ini += "[Static" + QByteArray::number(i) + "]\nCaption=T" + QByteArray::number(i) + '\n' + font +
               "Style=1\nVCenter=0\nBGColor=0xC0C0C0\nFGColor=0x000000\nRect=" + place(3) + '\n';
    return ini;
}

} // namespace kobrite::test

// The parameter grid and its cell writers.
#include "parameters/ui/frmParamList.h"
#include "parameters/paramtexts.h"

#include <stdexcept>

namespace {

const QColor kLabelGrey(225, 225, 225);
const QColor kBeyondCells(255, 255, 225); // &HE1FFFF, the dialogs' background
// Working size during a fill only. A section that wrote past these bounds would fall outside the
// grid, so a longer or wider list needs larger values here.
constexpr int kParamGridRows = 100000;
constexpr int kParamGridCols = 20;

// Parses in 64 bits first, so a number beyond the int32_t range is rejected instead of wrapping to
// another text number. Blanks around the digits are accepted; an empty text throws.
int32_t numberArgument(const QString& text, const char* what)
{
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok);
    if (!ok || v < INT32_MIN || v > INT32_MAX)
        throw std::invalid_argument(std::string(what) + " is not a number: " + text.toStdString());
    return int32_t(v);
}

// A colour value R + 256 G + 65536 B written as a decimal number.
QColor colourArgument(const QString& text)
{
    // Red sits in the lowest byte, the reverse of the usual RRGGBB order. For example 33023 is 255
    // + 256 * 128, which gives red 255, green 128 and blue 0.
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok);
    if (!ok || v < 0 || v > 0xFFFFFF)
        throw std::invalid_argument("not a colour value: " + text.toStdString());
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

} // namespace

// Must run before the section writers: they append to cells and expect them to be empty. Drawing
// is still held when this returns, so the fill that follows has to switch it on again.
void frmParamList::ResetParamGrid()
{
    platform::GridModel* m = vaSpread1->grid();
    // Rows hidden by the last list are shown while the grid still holds them.
    vaSpread1->ClearHiddenRows();
    m->Reset();
    vaSpread1->SetColWidth(0, 0.5);
    vaSpread1->SetHeaderRowHeight(3);
    m->SetHeadersBlank(true);
    QFont font = vaSpread1->font();
    font.setPointSize(9);
    vaSpread1->setFont(font);
    // The model keeps its own default font, from which the title cells derive their bold one, so
    // it is set along with the view's font.
    m->SetDefaultFont(font);
    vaSpread1->SetReDraw(false);
    // Room for the longest list; the fill trims the grid to its last row and column.
    m->SetMaxRows(kParamGridRows);
    m->SetMaxCols(kParamGridCols);
    vaSpread1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    vaSpread1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    vaSpread1->setShowGrid(false);
    vaSpread1->SetGrayAreaColor(kBeyondCells);
    m->SetAllLocked(true);
}

// Replaces the cell's text, unlike AppendParamCell. For titles, labels and swatches the argument
// is parsed before any styling, so a bad one throws with only the cell type changed.
void frmParamList::WriteParamCell(int32_t col, int32_t row, const QString& text, int32_t kind)
{
    platform::GridModel* m = vaSpread1->grid();
    m->SetCellType(col, row, platform::CellType::Static);
    switch (kind) {
    case KindTitle: {
        const int32_t n = numberArgument(text, "a title");
        m->SetWordWrap(col, row, false);
        // A title is wider than its column, so it runs on over the neighbouring cells instead of
        // wrapping and making the row taller.
        m->SetOverflow(col, row, true);
        m->SetAlignment(col, row, Qt::AlignLeft | Qt::AlignVCenter);
        QFont bold = m->DefaultFont();
        bold.setBold(true);
        m->SetCellFont(col, row, bold);
        m->SetText(col, row, vdstexts::paramText(n));
        break;
    }
    case KindLabel: {
        const int32_t n = numberArgument(text, "a label");
        m->SetWordWrap(col, row, true);
        m->SetAlignment(col, row, Qt::AlignCenter);
        m->SetBackColor(col, row, kLabelGrey);
        m->SetBorder(col, row, platform::BorderOutline, Qt::black);
        m->SetText(col, row, vdstexts::paramText(n));
        break;
    }
    case KindValue:
        m->SetWordWrap(col, row, true);
        m->SetAlignment(col, row, Qt::AlignCenter);
        m->SetBorder(col, row, platform::BorderOutline, Qt::black);
        m->SetText(col, row, text);
        break;
    case KindSwatch: {
        // A colour the file never reached (decoding stopped before it) leaves the swatch
        // empty, as every other value after that point is.
        if (text.trimmed().isEmpty()) {
            m->SetBorder(col, row, platform::BorderOutline, Qt::black);
            break;
        }
        const QColor c = colourArgument(text);
        m->SetBorder(col, row, platform::BorderOutline, Qt::black);
        m->SetBackColor(col, row, c);
        break;
    }
    case KindCheckBox:
        // Overrides the static type set above for all kinds; the text then acts as the box's
        // value.
        m->SetCellType(col, row, platform::CellType::CheckBox);
        m->SetAlignment(col, row, Qt::AlignCenter);
        m->SetBorder(col, row, platform::BorderOutline, Qt::black);
        m->SetText(col, row, text);
        break;
    default: break; // an unknown kind leaves a plain static cell
    }
}

// Calling this twice on one cell doubles its text. That is how Numbered works: WriteParamCell sets
// the text, then the number is added behind it. On a cell that is still empty it simply writes the
// text.
void frmParamList::AppendParamCell(int32_t col, int32_t row, const QString& text, int32_t kind)
{
    platform::GridModel* m = vaSpread1->grid();
    m->SetCellType(col, row, platform::CellType::Static);
    m->SetText(col, row, m->text(col, row) + text);
    switch (kind) {
    case KindTitle: {
        m->SetWordWrap(col, row, false);
        m->SetOverflow(col, row, true);
        m->SetAlignment(col, row, Qt::AlignLeft | Qt::AlignVCenter);
        QFont bold = m->DefaultFont();
        bold.setBold(true);
        m->SetCellFont(col, row, bold);
        break;
    }
    case KindLabel:
        m->SetWordWrap(col, row, true);
        m->SetAlignment(col, row, Qt::AlignCenter);
        m->SetBackColor(col, row, kLabelGrey);
        m->SetBorder(col, row, platform::BorderOutline, Qt::black);
        break;
    case KindValue:
        m->SetWordWrap(col, row, true);
        m->SetAlignment(col, row, Qt::AlignCenter);
        m->SetBorder(col, row, platform::BorderOutline, Qt::black);
        break;
    // The text is kept as text here and not read as a colour, so the cell gets an outline but no
    // fill.
    case KindSwatch: m->SetBorder(col, row, platform::BorderOutline, Qt::black); break;
    default: break;
    }
}

// Changes the text only; outline and alignment have to come from a writer call on the same cell.
void frmParamList::MaskParamCell(int32_t col, int32_t row)
{
    vaSpread1->grid()->SetText(col, row, QString::fromLatin1(clsVDS::kMasked));
}

// Both ends are included, and nothing happens when first is greater than last. The rows stay
// hidden until ResetParamGrid clears them.
void frmParamList::HideParamRows(int32_t first, int32_t last)
{
    for (int32_t r = first; r <= last; ++r)
        vaSpread1->SetRowHidden(r, true);
}

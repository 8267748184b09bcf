#include "ftp/ui/frmIPset.h"

#include "common/language.h"
#include "common/ui/uikit.h"
#include "platform/twips.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/digitbox.h"

#include <QFocusEvent>
#include <QKeyEvent>

#include <algorithm>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {
int px(int twips) { return platform::twipsToPixels(twips); }
} // namespace

std::array<QString, 4>& frmIPset::AddressParts()
{
    static std::array<QString, 4> parts;
    return parts;
}

QString frmIPset::AbsoluteRowText(int row) { return TrMdiForm::lngset().Text(LangIndex + 2, row); }

frmIPset::frmIPset(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    setWindowTitle(AbsoluteRowText(244));
    QFont f(UIFontName);
    setFont(f);
    Label2 = new QLabel(AbsoluteRowText(569), this);
    Label2->move(px(240), px(120));
    Label2->adjustSize();
    const int lefts[4] = {120, 1080, 2040, 3000};
    for (int i = 0; i < 4; ++i) {
        Text1[size_t(i)] = new QLineEdit(this);
        QLineEdit* t = Text1[size_t(i)];
        t->setGeometry(px(lefts[i]), px(600), px(855), px(495));
        t->setMaxLength(3);
        t->setAlignment(Qt::AlignRight);
        t->installEventFilter(this);
        // A paste is judged whole, as one entry of the part, by the menu, Ctrl+V and Shift+Insert
        // alike: digits go in (over the "0" an emptied box shows, as a typed digit goes) and a
        // word too, for the change rules to correct (300 becomes 255, a word 0); digits mixed
        // with anything else ("2.5" after a 1 made 0 or 12) and what the box cannot hold are
        // refused with the box's tip. Typed keys keep the rules below.
        auto* keys = new platform::WholeNumberKeys(t);
        keys->SetRange(0, 255);
        keys->JudgePastesOnly();
        keys->SetStandIn([this, i] { return placedZero_[size_t(i)] && Text1[size_t(i)]->text() == QLatin1String("0"); });
        uikit::TellRefusals(keys);
        connect(t, &QLineEdit::textChanged, this, [this, i] { Text1_Change(i); });
        if (i < 3) {
            auto* dot = new QLabel(QStringLiteral("."), this);
            dot->move(px(960 + i * 960), px(700));
        }
    }
    cmdSet = new QPushButton(AbsoluteRowText(467), this);
    cmdSet->setGeometry(px(600), px(1320), px(1095), px(615));
    cmdCancel = new QPushButton(AbsoluteRowText(48).trimmed(), this);
    cmdCancel->setGeometry(px(2280), px(1320), px(1095), px(615));
    connect(cmdSet, &QPushButton::clicked, this, [this] { cmdSet_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    setTabOrder(Text1[0], Text1[1]);
    setTabOrder(Text1[1], Text1[2]);
    setTabOrder(Text1[2], Text1[3]);
    setTabOrder(Text1[3], cmdSet);
    setTabOrder(cmdSet, cmdCancel);
    setFixedSize(px(4095), px(2400));
    for (int i = 0; i < 4; ++i)
        Text1[size_t(i)]->setText(AddressParts()[size_t(i)]);
    // An unchanged empty text still gets its "0".
    for (int i = 0; i < 4; ++i)
        if (Text1[size_t(i)]->text().isEmpty())
            Text1_Change(i);
    loading_ = false;
    Text1[0]->setFocus();
    Text1[0]->selectAll();
}

bool frmIPset::eventFilter(QObject* o, QEvent* e)
{
    auto* box = qobject_cast<QLineEdit*>(o);
    if (box && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const QString t = k->text();
        const bool digit = t.size() == 1 && t[0] >= u'0' && t[0] <= u'9';
        const bool backspace = k->key() == Qt::Key_Backspace;
        const bool moving = k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab || k->key() == Qt::Key_Left ||
                            k->key() == Qt::Key_Right || k->key() == Qt::Key_Home || k->key() == Qt::Key_End ||
                            k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Escape ||
                            k->matches(QKeySequence::SelectAll);
        if (!digit && !backspace && !moving)
            return true;
        const int i = int(std::find(Text1.begin(), Text1.end(), box) - Text1.begin());
        if (digit && i < 4) {
            // A digit typed over the correction's "0" replaces it ("0", then 1 2 7, gives 127).
            if (placedZero_[size_t(i)] && box->text() == QLatin1String("0")) {
                placedZero_[size_t(i)] = false;
                box->setText(t); // a typed "0" is the user's own
                return true;
            }
            // A digit that takes the part over 255 is taken: the change rules make it "255" and
            // move on.
        }
    }
    // Coming back from its own menu is no new visit: a paste the menu brings goes where the
    // caret or the selection was.
    if (box && e->type() == QEvent::FocusIn && static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason)
        QTimer::singleShot(0, box, [box] { box->selectAll(); });
    return QDialog::eventFilter(o, e);
}

void frmIPset::Text1_Change(int i)
{
    QLineEdit* box = Text1[size_t(i)];
    const QString t = box->text();
    bool number = false;
    const int v = t.toInt(&number);
    bool digitsOnly = !t.isEmpty();
    for (QChar c : t)
        if (!c.isDigit())
            digitsOnly = false;
    // Each correction is itself a change and passes the rules again.
    if (!number || !digitsOnly || v < 0) {
        box->setText(QStringLiteral("0"));
        placedZero_[size_t(i)] = true;
        return;
    }
    placedZero_[size_t(i)] = false;
    if (v > 255) {
        box->setText(QStringLiteral("255"));
        return;
    }
    if (t.size() == 3 && !loading_) {
        if (i < 3)
            Text1[size_t(i + 1)]->setFocus();
        else
            cmdSet->setFocus();
    }
}

void frmIPset::cmdSet_Click()
{
    for (int i = 0; i < 4; ++i)
        AddressParts()[size_t(i)] = Text1[size_t(i)]->text().trimmed();
    accept();
}

QString frmIPset::ShowModeress(int modal, QWidget* fOwner, const QString& sAddress)
{
    const QStringList pieces = sAddress.split(QLatin1Char('.'));
    for (int k = 0; k < pieces.size() && k < 4; ++k)
        AddressParts()[size_t(k)] = pieces[k].trimmed();
    {
        frmIPset dlg(fOwner);
        dlg.setModal(modal == 1);
        platform::execModal(dlg);
    }
    QStringList out;
    for (const QString& p : AddressParts())
        out << (p.isEmpty() ? QStringLiteral("   ") : p);
    return out.join(QLatin1Char('.'));
}

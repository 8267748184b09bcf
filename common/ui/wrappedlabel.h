#pragma once
// A label whose text breaks into lines by the program's one wrap rule (platform::WrapLines), as a
// wrapped grid cell's does: never inside a quoted word that fits on a line, where Qt's own wrap
// breaks between any two Japanese characters. Its text stays as it was set.
#include <QLabel>
#include <QStringList>

namespace uikit {

class WrappedLabel : public QLabel {
    Q_OBJECT
public:
    explicit WrappedLabel(QWidget* parent = nullptr);
    explicit WrappedLabel(const QString& text, QWidget* parent = nullptr);
    // The lines it shows at its present width.
    QStringList Lines() const;

protected:
    void paintEvent(QPaintEvent* e) override;
};

} // namespace uikit

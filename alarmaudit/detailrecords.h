#pragma once
// A detail: an ordered list of (header, content) texts that a window builds for one item and a
// detail dialog shows. No widgets; the column widths are worked out here from a text measure.
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class clsDetailRecord {
public:
    QString header() const { return header_; }
    void SetHeader(const QString& v) { header_ = v; }
    QString content() const { return content_; }
    void SetContent(const QString& v) { content_ = v; }
    void SetProperty(const QString& header, const QString& content)
    {
        header_ = header;
        content_ = content;
    }

private:
    QString header_, content_;
};

class clsDetailCollection {
public:
    // Positions are 1-based; a position outside 1..count throws std::out_of_range.
    std::shared_ptr<clsDetailRecord> Item(int16_t index) const;
    int16_t count() const { return int16_t(items_.size()); }
    // Appends the record itself (shared, not copied). A full list (32,767) throws std::length_error.
    void AddItem(std::shared_ptr<clsDetailRecord> record);
    void AddNewItem(const QString& header, const QString& content);
    void RemoveAt(int16_t index);
    void Clear();

private:
    std::vector<std::shared_ptr<clsDetailRecord>> items_;
};

namespace detailview {
constexpr double kMinHeaderWidth = 15, kMinContentWidth = 40;
// Widths of the header and content columns in the grid's units: the widest header and the
// widest content (as `units` measures them) plus one, at least 15 and 40.
std::pair<double, double> ColumnWidths(const clsDetailCollection& details,
                                       const std::function<double(const QString&)>& units);
} // namespace detailview

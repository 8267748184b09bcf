/*
 * Runs an embedded Python script in a child process and turns the JSON it prints into a Book of
 * Sheets. The caller blocks in read() until the child ends, then goes by ok, since a failed run
 * comes back in the result. Without the full reading the rows stay empty, so cell() yields empty
 * strings.
 */
#pragma once
// Reads a workbook back the way a user's spreadsheet would: /usr/bin/python3 with openpyxl for
// the sheets and their cells, the archive's chart parts as they are stored.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <vector>

namespace testwb {

struct Sheet {
    QString name;
    int maxRow = 0;
    int maxCol = 0;
    // Counted in the sheet's raw XML, so a tag with attributes counts too, while a longer tag such
    // as "<formula>" does not.
    int formulas = 0;
    bool hasDrawing = false;
    int parsedCharts = -1; // charts openpyxl read on the sheet ("full" mode)
    // Cells of the rows read ("full" mode): "s:text", "n:value@format", "" for empty.
    std::vector<QStringList> rows;
    // Positions outside what was read give an empty string. Rows are stored without their trailing
    // empty cells: with {"s:a", "", "n:2.0@General"}, cell(1, 4) asks for index 3, past the end,
    // and value() returns an empty string.
    QString cell(int row1, int col1) const // 1-based, as the sheet shows them
    {
        if (row1 < 1 || row1 > int(rows.size()))
            return QString();
        return rows[size_t(row1 - 1)].value(col1 - 1);
    }
};

struct Book {
    bool ok = false;
    QString error;
    std::vector<Sheet> sheets;
    QStringList charts; // xl/charts/chartN.xml in order
    QStringList names() const
    {
        QStringList n;
        for (const Sheet& s : sheets)
            n << s.name;
        return n;
    }
};

// full: every cell of every sheet; otherwise only names, sizes (from the sheets' dimensions)
// and the charts.
inline Book read(const QString& path, bool full)
{
    // Numbers pass through float, so an integer 3 reads back as "n:3.0@" plus its format. Charts
    // sort by number, which puts chart10 after chart2. Each sheet's XML is looked up by the
    // sheet's position, and a part not found raises, ending the script with a non-zero exit code.
    static const QString script = QStringLiteral(R"PY(
import sys, json, zipfile, re, openpyxl
path, full = sys.argv[1], sys.argv[2] == 'full'
wb = openpyxl.load_workbook(path, read_only=True)
out = {'sheets': [], 'charts': []}
z = zipfile.ZipFile(path)
names = z.namelist()
for i, ws in enumerate(wb.worksheets, 1):
    s = {'name': ws.title, 'maxRow': ws.max_row or 0, 'maxCol': ws.max_column or 0, 'rows': [], 'formulas': 0,
         'drawing': ('xl/worksheets/_rels/sheet%d.xml.rels' % i) in names}
    xml = z.read('xl/worksheets/sheet%d.xml' % i).decode('utf-8')
    s['formulas'] = xml.count('<f>') + xml.count('<f ')
    if full:
        for row in ws.iter_rows():
            cells = []
            for c in row:
                if c.value is None:
                    cells.append('')
                elif c.data_type == 'n':
                    cells.append('n:%s@%s' % (repr(float(c.value)), c.number_format))
                else:
                    cells.append('%s:%s' % (c.data_type, c.value))
            while cells and cells[-1] == '':
                cells.pop()
            s['rows'].append(cells)
    out['sheets'].append(s)
if full:
    # The charts as a reader parses them (a part it cannot read raises here).
    whole = openpyxl.load_workbook(path)
    for s, ws in zip(out['sheets'], whole.worksheets):
        s['parsedCharts'] = len(ws._charts)
charts = sorted([n for n in names if re.match(r'xl/charts/chart\d+\.xml$', n)], key=lambda n: int(re.findall(r'\d+', n)[0]))
out['charts'] = [z.read(n).decode('utf-8') for n in charts]
print(json.dumps(out))
)PY");
    Book b;
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             {QStringLiteral("-c"), script, path, full ? QStringLiteral("full") : QStringLiteral("dims")});
    // Also false when the interpreter cannot be started, not just after three minutes.
    if (!py.waitForFinished(180000)) {
        b.error = QStringLiteral("python did not finish");
        return b;
    }
    const QByteArray out = py.readAllStandardOutput();
    // Filled on success too, so Python warnings can stand here while ok is true.
    b.error = QString::fromUtf8(py.readAllStandardError());
    const QJsonObject o = QJsonDocument::fromJson(out).object();
    // A Python exception gives a non-zero exit code, with its traceback already in error; output
    // that is not a JSON object leaves o empty.
    if (py.exitCode() != 0 || o.isEmpty())
        return b;
    for (const QJsonValue& v : o.value(QStringLiteral("sheets")).toArray()) {
        const QJsonObject so = v.toObject();
        Sheet s;
        s.name = so.value(QStringLiteral("name")).toString();
        s.maxRow = so.value(QStringLiteral("maxRow")).toInt();
        s.maxCol = so.value(QStringLiteral("maxCol")).toInt();
        s.formulas = so.value(QStringLiteral("formulas")).toInt();
        s.hasDrawing = so.value(QStringLiteral("drawing")).toBool();
        // The key is absent outside full mode, and -1 keeps "not parsed" apart from "no charts".
        s.parsedCharts = so.value(QStringLiteral("parsedCharts")).toInt(-1);
        for (const QJsonValue& r : so.value(QStringLiteral("rows")).toArray()) {
            QStringList cells;
            for (const QJsonValue& c : r.toArray())
                cells << c.toString();
            // An empty row is pushed as well, so that later rows keep their index.
            s.rows.push_back(cells);
        }
        b.sheets.push_back(s);
    }
    for (const QJsonValue& c : o.value(QStringLiteral("charts")).toArray())
        b.charts << c.toString();
    b.ok = true;
    return b;
}

} // namespace testwb

#pragma once
// What the find dialogs need of the list windows they search: the list grid and the grid
// columns of the fields. The alarm-summary and audit windows implement these; until they
// exist, any holder of such a grid can be searched.
namespace platform {
class GridView;
}

class SummaryViewer {
public:
    virtual ~SummaryViewer() = default;
    virtual platform::GridView* sprSummaryViewer() const = 0;
    virtual int OccurrenceTimeColumnIndex() const { return 1; }
    virtual int RestorationTimeColumnIndex() const { return 2; }
    virtual int ChanelColumnIndex() const { return 3; }
    virtual int KindColumnIndex() const { return 4; }
};

class AuditViewer {
public:
    virtual ~AuditViewer() = default;
    virtual platform::GridView* sprAuditViewer() const = 0;
    virtual int DateColumnIndex() const { return 1; }
    virtual int ContentColumnIndex() const { return 2; }
    virtual int UserNameColumnIndex() const { return 3; }
};

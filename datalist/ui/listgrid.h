#pragma once
// The data list's virtual-data request: the rows the grid asks for (one more than asked, capped
// at the end of the list) filled from the trend chart: point number, date and time, each
// channel's value text or status word, red where an alarm level of the record is set.
#include "datalist/clsDataListIndexCollection.h"
#include "datalist/listsource.h"
#include "platform/ui/grid/gridmodel.h"

namespace datalist {
platform::VirtualReply FillListRows(platform::GridModel& g, const clsDataListIndexCollection& index, const ListSource& s,
                                    const platform::VirtualRequest& q);
}

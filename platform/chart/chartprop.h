#pragma once
// A property of a chart part: reading is plain, writing a new value tells the owning chart what
// it must recompute (through the part's `touched(dirty)`).
#define CHART_PROP(Type, get, setter, dirty)                                                           \
public:                                                                                                \
    const Type& get() const { return get##_; }                                                         \
    void setter(const Type& v)                                                                         \
    {                                                                                                  \
        if (get##_ == v)                                                                               \
            return;                                                                                    \
        get##_ = v;                                                                                    \
        touched(dirty);                                                                                \
    }                                                                                                  \
                                                                                                       \
private:                                                                                               \
    Type get##_

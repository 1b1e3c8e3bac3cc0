// The filter strip's samples, made once per visit of the result screen inside the composing
// job; the lookup path they go through takes no lock, so nothing else filters meanwhile.
#include "engine/MXCore.h"
#include "engine/filter/MXFilter.h"

void MXCore::makeFilterThumbnails(const platform::Image& sample) {
    filterThumbnails_.clear();
    for (engine::MXFilterType type : engine::MXFilter::filterMenuTable()) {
        if (type > engine::kMXFilterLastTable) break;
        filterThumbnails_.push_back(engine::MXFilter::applyFilterUIImage(sample, type, true));
    }
}

void MXCore::clearFilterThumbnails() { filterThumbnails_.clear(); }

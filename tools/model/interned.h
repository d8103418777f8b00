// Values many nodes share (the styles a long programme's paragraphs
// specify, the regions they show in), each held once: a node keeps only
// the index of its value.
#ifndef QEB_TOOLS_MODEL_INTERNED_H
#define QEB_TOOLS_MODEL_INTERNED_H

#include <cstdint>
#include <map>
#include <vector>

namespace subparse {

template <typename Value>
class Interned {
public:
    uint32_t add(const Value &value) {
        const auto found = index_.emplace(value, static_cast<uint32_t>(values_.size()));
        if (found.second) values_.push_back(value);
        return found.first->second;
    }
    const Value &operator[](uint32_t index) const { return values_[index]; }
    std::size_t size() const { return values_.size(); }

private:
    std::map<Value, uint32_t> index_;
    std::vector<Value> values_;
};

}  // namespace subparse

#endif

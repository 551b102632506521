#pragma once

#include "model/ModelError.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

// A control array of a drawing window: elements by index, element 0 the
// hidden template that is part of the window's design. Loading an element
// makes a hidden copy of the template's look; unloading removes it. Indexes
// are not renumbered when elements go. An array may keep the controls of
// unloaded elements for later loads instead of destroying them.
template <typename Control>
class ControlArray {
public:
    // Makes element index as a copy of the template's look.
    using Factory = std::function<std::unique_ptr<Control>(int index, const Control& model)>;

    // Keeping unloaded controls: retire makes one inert as its element goes,
    // reuse makes a kept one element index exactly as the factory would.
    // The control kept longest is reused first.
    struct Recycling {
        std::function<void(Control& control)> retire;
        std::function<void(int index, Control& control, const Control& model)> reuse;
    };

    ControlArray(std::unique_ptr<Control> model, Factory factory, Recycling recycling = {})
        : m_factory(std::move(factory)), m_recycling(std::move(recycling))
    {
        m_items.push_back(std::move(model));
        remember(0);
    }
    ControlArray(const ControlArray&) = delete;
    ControlArray& operator=(const ControlArray&) = delete;

    // The element; one that is not loaded raises.
    Control& operator[](int index) const
    {
        Control* control = Item(index);
        if (!control)
            throw ModelError(ModelError::Kind::MissingItem,
                             QStringLiteral("Control array element %1 does not exist.").arg(index));
        return *control;
    }
    // The element, or null when it is not loaded.
    Control* Item(int index) const noexcept
    {
        return index >= 0 && index < int(m_items.size()) ? m_items[size_t(index)].get() : nullptr;
    }
    bool IsLoaded(int index) const noexcept { return Item(index) != nullptr; }

    // A negative index or one already loaded raises.
    Control& Load(int index)
    {
        if (index < 0)
            throw ModelError(ModelError::Kind::OutOfBounds,
                             QStringLiteral("%1 is no index of a control array.").arg(index));
        if (IsLoaded(index))
            throw ModelError(ModelError::Kind::DuplicateKey,
                             QStringLiteral("Control array element %1 is already loaded.").arg(index));
        if (index >= int(m_items.size()))
            m_items.resize(size_t(index) + 1);
        if (m_kept.empty()) {
            m_items[size_t(index)] = m_factory(index, *m_items[0]);
        } else {
            std::unique_ptr<Control> control = std::move(m_kept.front());
            m_kept.pop_front();
            m_recycling.reuse(index, *control, *m_items[0]);
            m_items[size_t(index)] = std::move(control);
        }
        ++m_count;
        remember(index);
        return *m_items[size_t(index)];
    }
    // The template and elements not loaded raise.
    void Unload(int index)
    {
        if (index == 0)
            throw ModelError(ModelError::Kind::InvalidArgument,
                             QStringLiteral("The template of a control array cannot be unloaded."));
        Control& control = (*this)[index];
        if constexpr (HasWidget)
            m_indexOf.remove(&control.widget());
        std::unique_ptr<Control> gone = std::move(m_items[size_t(index)]);
        --m_count;
        if (m_recycling.retire && m_recycling.reuse) {
            m_recycling.retire(*gone);
            m_kept.push_back(std::move(gone));
        }
    }

    // Loaded elements, the template included.
    int Count() const noexcept { return m_count + 1; }

    // The loaded elements but the template, in index order.
    template <typename Visit>
    void ForEachLoaded(Visit&& visit) const
    {
        for (size_t i = 1; i < m_items.size(); ++i)
            if (m_items[i])
                visit(int(i), *m_items[i]);
    }

    // The element whose widget that is, or -1.
    int IndexOf(const QObject* widget) const
        requires(requires(Control& c) { c.widget(); })
    {
        return m_indexOf.value(widget, -1);
    }

private:
    static constexpr bool HasWidget = requires(Control& c) { c.widget(); };

    void remember(int index)
    {
        if constexpr (HasWidget)
            m_indexOf.insert(&m_items[size_t(index)]->widget(), index);
    }

    Factory m_factory;
    Recycling m_recycling;
    std::vector<std::unique_ptr<Control>> m_items;
    std::deque<std::unique_ptr<Control>> m_kept; // unloaded, for reuse
    QHash<const QObject*, int> m_indexOf;
    int m_count = 0;
};

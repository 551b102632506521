#pragma once

#include "canvas/WindowCollection.h"
#include "model/KeyedCollection.h"
#include "model/ModelError.h"

#include <QString>

#include <memory>

// A selection of a drawing window's nodes or edges: their numbers, each under
// its text, in the order of selection; the objects are looked up in the
// window whenever they are needed. An object shows the selected look exactly
// while its number is here. Nothing raises: a failure answers empty or false,
// with what was done before it kept. Removing an object from the window
// leaves its number here: callers that delete selected objects update the
// selection.
template <typename Object>
class WindowSelection : public WindowCollection {
public:
    using WindowCollection::WindowCollection;

    // Selects the object; null when it was selected already (its look is not
    // put on again) or is not in the window.
    std::shared_ptr<Object> Add(int number)
    {
        try {
            const QString key = QString::number(number);
            m_selected.Add(number, key);
            std::shared_ptr<Object> object = objectOf(RequireWindow(), key);
            if (object)
                showSelected(*object, true);
            return object;
        } catch (const ModelError&) {
            return nullptr;
        }
    }
    // False when the object was not selected (its look stays) or is gone.
    bool Remove(int number)
    {
        try {
            const QString key = QString::number(number);
            if (!m_selected.TryTake(key))
                return false;
            std::shared_ptr<Object> object = objectOf(RequireWindow(), key);
            if (!object)
                return false;
            showSelected(*object, false);
            return true;
        } catch (const ModelError&) {
            return false;
        }
    }
    // Every object still in the window loses the look; the list empties.
    void Clear()
    {
        for (const int number : m_selected) {
            try {
                if (std::shared_ptr<Object> object = objectOf(RequireWindow(), QString::number(number)))
                    showSelected(*object, false);
            } catch (const ModelError&) {
                // An object that is gone has no look to lose.
            }
        }
        m_selected.Clear();
    }
    // The selected object under the key (its number as text) or at the
    // 1-based position; null when none.
    std::shared_ptr<Object> Item(const QString& key) const { return selected(m_selected.Find(key)); }
    std::shared_ptr<Object> Item(int position) const { return selected(m_selected.Find(position)); }
    int Count() const { return m_selected.Count(); }

protected:
    ~WindowSelection() = default;

    // The window's object under the key; null when it has none.
    virtual std::shared_ptr<Object> objectOf(DrawingWindow& window, const QString& key) const = 0;
    // Puts the selected look on or takes it off.
    virtual void showSelected(Object& object, bool selected) const = 0;

private:
    std::shared_ptr<Object> selected(const int* number) const
    {
        if (!number || !ParForm)
            return nullptr;
        try {
            return objectOf(*ParForm, QString::number(*number));
        } catch (const ModelError&) {
            return nullptr;
        }
    }

    KeyedCollection<int> m_selected;
};

/*
 * Supplies the goal tiles and runs the editor sheet: a tap builds an editor for the tile's key and
 * goal, whose signals feed back into the selection and the sheet's flag. `m_editor` marks the
 * current editor; a replaced one may live on as a child of this model until its save ends.
 */
#include "MacroGoalsModel.h"

#include "MacroGoalEditorModel.h"
#include "ProfileServices.h"
#include "UserInfoViewModel.h"

MacroGoalsModel::MacroGoalsModel(QObject* parent) : ProfileRowsModel(parent)
{
    // Virtual calls made from here reach this class's `rowsFor`; during the base constructor they
    // would not.
    refresh();
}

QList<ProfileRow> MacroGoalsModel::rowsFor(const std::optional<UserInfo>& profile) const
{
    return ProfileRows::macroGoals(profile);
}

void MacroGoalsModel::setServices(ProfileServices* services)
{
    if (m_services == services) {
        return;
    }
    m_services = services;
    Q_EMIT servicesChanged();
}

void MacroGoalsModel::setPickerPresented(bool presented)
{
    if (m_isPickerPresented == presented) {
        return;
    }
    m_isPickerPresented = presented;
    Q_EMIT isPickerPresentedChanged();
}

void MacroGoalsModel::openPicker(int row)
{
    if (row < 0 || row >= rowCount() || !userInfo() || !m_services || !m_services->api()) {
        return;
    }
    const ProfileRow& tile = rows().at(row);
    m_selectedMacro = tile.key;
    m_selectedValue = tile.goal;
    Q_EMIT selectedChanged();

    releaseEditor();
    auto* editor = new MacroGoalEditorModel(
        MacroGoalEditorModel::Services{*userInfo(), *m_services->api(), m_services->clock(), m_services->console()},
        tile.key, tile.goal, this);
    m_editor = editor;
    connect(editor, &MacroGoalEditorModel::valueChanged, this, [this, editor] {
        // A replaced editor can still settle its wheel or ask to close. The comparison keeps a
        // late "carbs" save from changing the number shown for "protein" or closing its sheet.
        if (m_editor == editor && m_selectedValue != editor->value()) {
            m_selectedValue = editor->value();
            Q_EMIT selectedChanged();
        }
    });
    connect(editor, &MacroGoalEditorModel::closeRequested, this, [this, editor] {
        if (m_editor == editor) {
            setPickerPresented(false);
        }
    });
    // The new editor is announced before the sheet opens, so the sheet does not start on the
    // previous one.
    Q_EMIT editorChanged();
    setPickerPresented(true);
}

// An editor that is saving finishes its save (request, local patch, refetch) before it goes.
void MacroGoalsModel::releaseEditor()
{
    MacroGoalEditorModel* old = m_editor;
    m_editor = nullptr;
    if (!old) {
        return;
    }
    // `deleteLater` is used because `finished` is emitted by the editor itself, which must survive
    // its own signal.
    if (old->isLoading()) {
        connect(old, &MacroGoalEditorModel::finished, old, &QObject::deleteLater);
    } else {
        old->deleteLater();
    }
}

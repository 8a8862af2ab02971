#include "Kivsysmenu.h"

#include <vector>

namespace kiv {

const vcl::TClassInfo& TKIVSysMenuItems::StaticClassInfo() {
    using C = TKIVSysMenuItems;
    static const vcl::TClassInfo info =
        vcl::ClassBuilder<C>("TKIVSysMenuItems").Prop("SysMenuItems", &C::SysMenuItems, &C::SetSysMenuItems).Build();
    return info;
}

TKIVSysMenuItems::TKIVSysMenuItems(vcl::TComponent* AOwner) : vcl::TComponent(AOwner) {
    vcl::TForm* form = vcl::As<vcl::TForm>(AOwner);
    if (!form) return;
    menuHandle_ = vcl::GetSystemMenu(form->Handle(), 0);
    ownerIsMDIChild_ = form->FormStyle() == vcl::fsMDIChild;
    ownerBorderIcons_ = form->BorderIcons();
    if (!ownerBorderIcons_.Contains(vcl::biMinimize)) sysMenuItems_ = {smMinimize};
    if (!ownerBorderIcons_.Contains(vcl::biMaximize)) sysMenuItems_.Include(smMaximize);
}

TKIVSysMenuItems::~TKIVSysMenuItems() = default;

void TKIVSysMenuItems::Loaded() {
    inherited::Loaded();
    if (!Designing()) RemoveItems();
}

void TKIVSysMenuItems::RemoveItems() {
    if (!ownerBorderIcons_.Contains(vcl::biSystemMenu)) return;
    struct Row {
        TSysMenuItem Member;
        vcl::UINT Command;
        bool Condition;
    };
    const Row rows[] = {
        {smClose, vcl::SC_CLOSE, true},
        {smMaximize, vcl::SC_MAXIMIZE, !ownerBorderIcons_.Contains(vcl::biMaximize)},
        {smMinimize, vcl::SC_MINIMIZE, !ownerBorderIcons_.Contains(vcl::biMinimize)},
        {smMove, vcl::SC_MOVE, true},
        {smNextWindow, vcl::SC_NEXTWINDOW, ownerIsMDIChild_},
        {smRestore, vcl::SC_RESTORE, true},
        {smSize, vcl::SC_SIZE, true},
    };
    for (const Row& row : rows) {
        if (!sysMenuItems_.Contains(row.Member) || !row.Condition) continue;
        if (!vcl::DeleteMenu(menuHandle_, row.Command, vcl::MF_BYCOMMAND))
            throw EDelSysMenuItemError(DelSysMenuItemErrorText);
    }
}

} // namespace kiv

namespace kiv::Kivsysmenu {

namespace {

vcl::TUnitInit unitState; // the unit's run-once counter, zero when the library is mapped

// The classes the unit makes known to the class registry while it is initialised.
const std::vector<vcl::TClass>& UnitClasses() {
    static const std::vector<vcl::TClass> classes = {
        &TKIVSysMenuItems::StaticClassInfo(),
    };
    return classes;
}

// The unit's start-up work, run by the first initialisation in the process.
void StartUp() {}

// The unit's shut-down work, run by the finalisation that brings the counter back to zero.
void ShutDown() {}

} // namespace

void Initialization() { unitState.Initialize(UnitClasses(), &StartUp); }
void Finalization() { unitState.Finalize(UnitClasses(), &ShutDown); }

// One RegisterComponents call per class, in this order.
void Register() {
    vcl::RegisterComponents("Brantwick", {&TKIVSysMenuItems::StaticClassInfo()});
}

const vcl::TUnitInit& UnitState() { return unitState; }

} // namespace kiv::Kivsysmenu

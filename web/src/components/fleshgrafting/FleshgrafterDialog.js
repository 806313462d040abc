// The Fleshgrafter's operating table: the grafts the Evenfall servants carry (Battle surgery)
// and the implant in the character's own body (Flesh implant).
import { createElement as h, useState } from "react";
import { BATTLE_SURGERY_MAX_UPGRADES, BATTLE_SURGERY_OPTIONS, FLESH_IMPLANT_OPTIONS } from "../../data/fleshgrafter.js";
import { listOf } from "../../rules/core/records.js";
import { setBattleSurgery, setFleshImplant } from "../../rules/followers/fleshgrafting.js";
import { useDialog } from "../shared/useDialog.js";
import { BUTTON, BUTTON_PRIMARY, Dialog } from "../sheet/ui.js";

function option({ key, type, name, checked, disabled, onChange, title, detail }) {
  return h("label", { key, className: "flex cursor-pointer items-start gap-2 rounded-lg border border-stone-800 bg-stone-950/50 px-3 py-2 hover:border-stone-600" },
    h("input", { type, name, checked, disabled, className: "mt-1 accent-amber-500", onChange }),
    h("span", null,
      h("span", { className: "block text-sm font-semibold text-stone-100" }, title),
      h("span", { className: "block text-xs text-stone-400" }, detail)));
}

/** kind "battleSurgery" or "fleshImplant". */
export function FleshgrafterDialog({ kind, character, onUpdate, onClose }) {
  const surgery = kind === "battleSurgery";
  const [grafts, setGrafts] = useState(() => listOf(character.battleSurgeryUpgrades).filter((id) => typeof id === "string"));
  const [implant, setImplant] = useState(character.fleshImplant?.id ?? null);
  useDialog(true, "fleshgrafter", onClose);
  const save = () => {
    const next = surgery ? setBattleSurgery(character, grafts) : setFleshImplant(character, implant);
    if (next) {
      onUpdate(next);
      onClose();
    }
  };
  const toggle = (id) => setGrafts(grafts.includes(id) ? grafts.filter((g) => g !== id) : [...grafts, id]);
  return h(
    Dialog,
    {
      title: surgery ? "Battle surgery" : "Flesh implant",
      dialogKey: "fleshgrafter",
      wide: true,
      onClose,
      footer: [
        h("button", { key: "cancel", type: "button", className: BUTTON, onClick: onClose }, "Cancel"),
        h("button", { key: "save", type: "button", className: BUTTON_PRIMARY, disabled: !surgery && !implant, onClick: save }, surgery ? "Graft servants" : "Implant"),
      ],
    },
    h("p", { className: "mb-3 text-sm text-stone-400" }, surgery
      ? `Choose up to ${BATTLE_SURGERY_MAX_UPGRADES} grafts. Every Evenfall servant you call carries them until you choose others.`
      : "Choose the implant in your own body. It replaces the one you have."),
    h("div", { className: "space-y-1.5" }, surgery
      ? BATTLE_SURGERY_OPTIONS.map((graft) => option({
          key: graft.id, type: "checkbox", name: "battle-surgery", title: graft.name, detail: graft.description,
          checked: grafts.includes(graft.id),
          disabled: !grafts.includes(graft.id) && grafts.length >= BATTLE_SURGERY_MAX_UPGRADES,
          onChange: () => toggle(graft.id),
        }))
      : FLESH_IMPLANT_OPTIONS.map((choice) => option({
          key: choice.id, type: "radio", name: "flesh-implant", title: choice.name, detail: `${choice.description} ${choice.effectText}.`,
          checked: implant === choice.id, onChange: () => setImplant(choice.id),
        }))),
  );
}

// The mechling's workbench: its statistics, its upgrades within the slots, its name and HP, and
// the Divine Mechling's healing prayer.
import { createElement as h, useState } from "react";
import { findMechlingUpgrade } from "../../data/mechlingUpgrades.js";
import { listOf } from "../../rules/core/records.js";
import { rollDie } from "../../rules/core/dice.js";
import { testRollEntry } from "../../rules/core/rollEntry.js";
import { divineMechlingHealing } from "../../rules/gadgets/gadgetActions.js";
import { computeMechlingStats } from "../../rules/gadgets/mechlingStats.js";
import {
  installMechlingUpgrade, installableUpgrades, mechlingSlots, removeMechlingUpgrade, renameMechling,
  setMechlingHp, usedMechlingSlots,
} from "../../rules/gadgets/mechlingWorkshop.js";
import { useDialog } from "../shared/useDialog.js";
import { BUTTON, BUTTON_PRIMARY, BUTTON_SMALL, Dialog } from "../sheet/ui.js";

const INPUT = "min-w-0 flex-1 rounded-lg border border-stone-700 bg-stone-950 px-3 py-1.5 text-sm text-stone-100";
const SELECT = "min-w-0 flex-1 rounded-lg border border-stone-700 bg-stone-950 px-2 py-1.5 text-sm text-stone-200";

function stat(label, value) {
  return h("div", { key: label, className: "rounded-lg border border-stone-800 bg-stone-950/50 px-3 py-2 text-center" },
    h("div", { className: "text-[11px] font-bold uppercase tracking-wider text-stone-400" }, label),
    h("div", { className: "text-lg font-bold text-stone-100" }, value));
}

// A plain TN 3 test: the Divine Mechling's prayer.
function healingRoll() {
  const die = rollDie(6);
  const isSuccess = die <= 3;
  return testRollEntry({
    label: "Divine Mechling: Healing test (TN 3)", roll1: die, total: die, targetNumber: 3, attributeTested: "TN",
    isSuccess, details: isSuccess ? `SUCCESS! Roll ${die} <= 3.` : `FAILURE! Roll ${die} > 3.`,
  });
}

/** The "Mechling" dialog of a Tinker. */
export function MechlingDialog({ character, onUpdate, onClose, onAddRoll, onOpenDiceRoller }) {
  const record = character.mechling ?? { name: "Mechling", upgrades: [] };
  const follower = listOf(character.followers).find((f) => f?.id === "mechling_companion");
  const [name, setName] = useState(follower?.customName ?? (record.name === "Mechling" ? "" : record.name ?? ""));
  const [choice, setChoice] = useState("");
  const [message, setMessage] = useState("");
  useDialog(true, "mechling", onClose);
  const stats = computeMechlingStats(character, record.upgrades, record.name);
  const hp = Number(follower?.currentHp ?? record.currentHp ?? stats.maxHp);
  const upgrades = listOf(record.upgrades);
  const act = (next, text = "") => {
    setMessage(text);
    if (next && next !== character) onUpdate(next);
  };
  const install = () => {
    const out = installMechlingUpgrade(character, choice);
    if (out.problem) setMessage(out.problem);
    else {
      setChoice("");
      act(out.character);
    }
  };
  const pray = () => {
    const entry = healingRoll();
    onAddRoll?.(entry);
    const out = divineMechlingHealing(character, entry);
    act(out.character, out.message);
    onOpenDiceRoller?.();
  };
  const attacks = `[M] ${stats.meleeAttack}${stats.dealsSilverM ? " Silver" : ""}${stats.rangedAttack !== null ? ` · [R] ${stats.rangedAttack}${stats.dealsSilverR ? " Silver" : ""}` : ""}`;
  return h(
    Dialog,
    { title: "Mechling", dialogKey: "mechling", wide: true, onClose, footer: [h("button", { key: "close", type: "button", className: BUTTON, onClick: onClose }, "Close")] },
    message ? h("p", { role: "status", className: "mb-3 rounded-lg border border-amber-700 bg-amber-950/40 px-3 py-2 text-sm text-amber-100" }, message) : null,
    h("div", { className: "grid grid-cols-2 gap-2 sm:grid-cols-4" },
      stat("HP", `${hp}/${stats.maxHp}`), stat("Defense", stats.defense), stat("Attacks", attacks), stat("Slots", `${usedMechlingSlots(character)}/${mechlingSlots(character)}`)),
    h("div", { className: "mt-3 flex flex-wrap items-center gap-1.5" },
      h("button", { type: "button", className: BUTTON_SMALL, "aria-label": "Mechling HP −1", onClick: () => act(setMechlingHp(character, hp - 1)) }, "−1 HP"),
      h("button", { type: "button", className: BUTTON_SMALL, "aria-label": "Mechling HP +1", onClick: () => act(setMechlingHp(character, hp + 1)) }, "+1 HP"),
      h("button", { type: "button", className: BUTTON_SMALL, onClick: () => act(setMechlingHp(character, stats.maxHp)) }, "Repair fully"),
      listOf(character.skills).some((s) => s?.name === "Divine Mechling")
        ? h("button", { type: "button", className: BUTTON_SMALL, onClick: pray }, "Healing test (TN 3)")
        : null),
    h("div", { className: "mt-4 flex gap-2" },
      h("input", { className: INPUT, value: name, placeholder: "Mechling", "aria-label": "Mechling name", "data-autofocus": true, onChange: (event) => setName(event.target.value) }),
      h("button", { type: "button", className: BUTTON, onClick: () => act(renameMechling(character, name)) }, "Rename")),
    h("h4", { className: "mt-4 text-xs font-bold uppercase tracking-widest text-amber-500" }, "Upgrades"),
    upgrades.length === 0
      ? h("p", { className: "mt-1 text-sm italic text-stone-400" }, "None installed: a standard clockwork wolf-sized frame.")
      : h("ul", { className: "mt-1 space-y-1.5" }, upgrades.map((upgrade, index) => {
          const known = findMechlingUpgrade(upgrade);
          return h("li", { key: `${upgrade}-${index}`, className: "flex items-start justify-between gap-2 rounded-lg border border-stone-800 bg-stone-950/50 px-3 py-2" },
            h("span", null,
              h("span", { className: "block text-sm font-semibold text-stone-100" }, upgrade),
              known ? h("span", { className: "block text-xs text-stone-400" }, known.automatic ? `${known.description} (from your specialization)` : known.description) : null),
            known?.automatic ? null : h("button", { type: "button", className: BUTTON_SMALL, onClick: () => act(removeMechlingUpgrade(character, index)) }, "Remove"));
        })),
    h("div", { className: "mt-3 flex gap-2" },
      h("select", { className: SELECT, value: choice, "aria-label": "Upgrade to install", onChange: (event) => setChoice(event.target.value) },
        h("option", { value: "" }, "Choose an upgrade…"),
        installableUpgrades().map((upgrade) => h("option", { key: upgrade.name, value: upgrade.name }, `${upgrade.name}: ${upgrade.description}`))),
      h("button", { type: "button", className: BUTTON_PRIMARY, disabled: !choice, onClick: install }, "Install")),
  );
}

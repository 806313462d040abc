// The extra control under some gadget-function skills, in the skill list and in the Gadgets
// dialog: the planted mine's trigger, the rounds the repellent field still runs, the mist
// images still standing. It looks like Army of one's clone counter.
import { Minus } from "lucide-react";
import { COUNTER_LABELS, counterOf, explodeMine, lowerCounter } from "../../rules/gadgets/gadgetCounters.js";
import { applierOf } from "./sheetRunner.js";

const ROW_CLASS = "mt-2 flex items-center gap-2 text-sm text-stone-200";
const BUTTON_CLASS = "rounded-md border border-stone-600 bg-stone-800 px-1.5 py-0.5 text-xs font-semibold text-stone-200 hover:border-amber-500";

/**
 * The control for this skill, or null. Its click answers like every player action and hands
 * the answer to `apply` (the sheet's runner).
 */
export function gadgetCounterControl(h, character, skill, apply) {
  const labels = COUNTER_LABELS[skill?.functionId];
  const count = labels ? counterOf(character, skill) : 0;
  if (!labels || count === 0 || typeof h !== "function") return null;
  const mine = skill.functionId === "explosive_mine";
  const onClick = () => {
    if (!mine) return apply({ character: lowerCounter(character, skill) });
    const out = explodeMine(character, skill);
    if (!out) return undefined;
    return apply({ character: out.character, rolls: [out.roll], openDiceRoller: true });
  };
  const label = mine ? "Explode mine" : `${skill.name}: one fewer`;
  return h(
    "p",
    { key: `counter-${skill.id}`, className: ROW_CLASS, "data-gadget-control": skill.functionId },
    `${skill.name}: ${count} ${count === 1 ? labels.unit : labels.units}`,
    h("button", { type: "button", className: BUTTON_CLASS, onClick, "aria-label": label, title: label }, mine ? "Explode" : h(Minus, null)),
  );
}

/**
 * The same control for a caller with callbacks: (h, character, skill, onUpdateCharacter,
 * onAddRoll, onOpenDiceRoller, sync), where `sync` (optional) passes the record through before
 * saving.
 */
export function gadgetSkillControl(h, character, skill, onUpdateCharacter, onAddRoll, onOpenDiceRoller, sync) {
  return gadgetCounterControl(h, character, skill, applierOf({ onUpdateCharacter, onAddRoll, onOpenDiceRoller, sync }));
}

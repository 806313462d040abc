// The extra control under some gadget-function skills, in the skill list and in the Gadgets
// dialog: the planted mine's trigger, the rounds the repellent field still runs, the mist
// images still standing. It looks like Army of one's clone counter.
import { Minus } from "lucide-react";
import { COUNTER_LABELS, counterOf, explodeMine, lowerCounter } from "../../rules/gadgets/gadgetCounters.js";

const ROW_CLASS = "mt-2 flex items-center gap-2 text-sm text-stone-200";
const BUTTON_CLASS = "rounded-md border border-stone-600 bg-stone-800 px-1.5 py-0.5 text-xs font-semibold text-stone-200 hover:border-amber-500";

/**
 * The control for this skill, or null: (h, character, skill, onUpdateCharacter, onAddRoll,
 * onOpenDiceRoller, sync), where `sync` (optional) passes the record through before saving.
 */
export function gadgetSkillControl(h, character, skill, onUpdateCharacter, onAddRoll, onOpenDiceRoller, sync) {
  const labels = COUNTER_LABELS[skill?.functionId];
  const count = labels ? counterOf(character, skill) : 0;
  if (!labels || count === 0 || typeof h !== "function") return null;
  const save = (next) => onUpdateCharacter?.(typeof sync === "function" ? sync(next) : next);
  const mine = skill.functionId === "explosive_mine";
  const onClick = () => {
    if (!mine) return save(lowerCounter(character, skill));
    const out = explodeMine(character, skill);
    if (!out) return undefined;
    onAddRoll?.(out.roll);
    save(out.character);
    return onOpenDiceRoller?.();
  };
  const label = mine ? "Explode mine" : `${skill.name}: one fewer`;
  return h(
    "p",
    { key: `counter-${skill.id}`, className: ROW_CLASS, "data-gadget-control": skill.functionId },
    `${skill.name}: ${count} ${count === 1 ? labels.unit : labels.units}`,
    h("button", { type: "button", className: BUTTON_CLASS, onClick, "aria-label": label, title: label }, mine ? "Explode" : h(Minus, null)),
  );
}

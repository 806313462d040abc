// The extra control under some gadget-function skills: the planted mine's trigger, the rounds
// the repellent field still runs, the mist images still standing.
import { COUNTER_LABELS, counterOf, explodeMine, lowerCounter } from "../../rules/gadgets/gadgetCounters.js";
import { BUTTON_SMALL } from "./ui.js";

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
  return h(
    "div",
    { className: "mt-2 flex items-center gap-2 text-xs text-stone-300", "data-gadget-control": skill.functionId },
    h("span", null, `${count} ${count === 1 ? labels.unit : labels.units}`),
    h("button", { type: "button", className: BUTTON_SMALL, onClick, "aria-label": mine ? "Explode mine" : `${skill.name}: one fewer` }, mine ? "Explode" : "−"),
  );
}

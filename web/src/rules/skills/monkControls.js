// Ending the conditions a Monk put on themselves, and the two small "×" controls that do it. The
// element factory comes from the caller, so these rules need no renderer of their own.
import { finishUnwavering } from "../core/rulesEngine.js";
import { listOf } from "../core/records.js";
import { ELEMENTAL_AURA_PREFIX } from "./monk.js";

const DISMISSIBLE = new Set(["Iron body", "Immunity surge", "Mind over body", "Telepathic"]);

const DISMISS_CLASS =
  "ml-0.5 rounded-full px-1 font-bold leading-none text-current opacity-80 hover:bg-white/10 hover:opacity-100";

/** True for a condition the Monk may end at will. */
export function isMonkDismissible(condition) {
  return DISMISSIBLE.has(condition) || String(condition ?? "").startsWith(ELEMENTAL_AURA_PREFIX);
}

/** The record without the condition; Mind over body also ends its HP floor, Iron body its Defense. */
export function dismissMonkCondition(character, condition) {
  if (!isMonkDismissible(condition)) return character;
  let next = condition === "Mind over body" ? finishUnwavering(character) : character;
  next = { ...next, activeConditions: listOf(next.activeConditions).filter((name) => name !== condition) };
  if (condition === "Iron body") next.ironBodyDefense = 0;
  return next;
}

/** A "×" button that dismisses the condition, or null for a condition that cannot be dismissed. */
export function monkDismissButton(h, condition, character, update) {
  if (!isMonkDismissible(condition)) return null;
  return h(
    "button",
    {
      type: "button",
      title: `Dismiss ${condition}`,
      "aria-label": `Dismiss ${condition}`,
      className: DISMISS_CLASS,
      onClick: () => update(dismissMonkCondition(character, condition)),
    },
    "×",
  );
}

/** The Iron body line beside Defense with its own "×", while the Iron body Defense is above 0. */
export function monkIronDefenseControl(h, character, update, ironDefense) {
  const value = Number(ironDefense) || 0;
  if (value <= 0) return null;
  return h(
    "div",
    { className: "flex items-center justify-between gap-2 text-sm", "data-iron-body": "" },
    h("span", { className: "text-stone-400" }, "Iron body", h("span", { className: "ml-1.5 font-bold text-stone-100" }, String(value))),
    h(
      "button",
      {
        type: "button",
        title: "Dismiss Iron body",
        "aria-label": "Dismiss Iron body",
        className: "rounded-lg border border-stone-700 bg-stone-800 px-2 py-0.5 text-sm font-bold text-stone-200 hover:border-stone-500",
        onClick: () => update({ ...dismissMonkCondition(character, "Iron body"), ironBodyDefense: 0 }),
      },
      "×",
    ),
  );
}

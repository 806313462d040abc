// The use buttons of a racial entry (Mystic sight, Wings, the Shapechanger's forms…) and the mark
// of a Monk skill that the character's gear keeps from working.
import { createElement as h } from "react";
import { racialActionButton, TEST, TEST_MODES, useRacialAction } from "../../rules/character/racialActions.js";
import { skillOwnTest } from "../../rules/sheet/skills.js";
import { CHIP } from "./ui.js";

const USE_CLASS =
  "inline-flex items-center gap-1.5 rounded-lg border border-amber-700/70 bg-amber-950/40 px-2.5 py-1 text-sm font-semibold text-amber-200 transition-colors hover:bg-amber-900/60 disabled:cursor-not-allowed disabled:opacity-40";
const CAPTION_CLASS = "text-xs font-medium text-amber-300/80";

function caption(skill, labels) {
  if (labels.some((label) => TEST_MODES[label])) return "CHA · 1 Focus";
  if (labels.includes(TEST)) {
    const test = skillOwnTest(skill);
    return test ? test.attribute + (test.cost > 0 ? ` · ${test.cost} Focus` : "") : null;
  }
  return null;
}

/** The entry's racial use buttons, or nothing for a passive trait. */
export function RacialActionButton({ character, skill, onUse }) {
  const labels = racialActionButton(character, skill);
  if (!labels) return null;
  const note = caption(skill, labels);
  return h(
    "span",
    { className: "flex flex-wrap items-center justify-end gap-1.5", "data-racial-action": skill.racialAction || "" },
    note ? h("span", { className: CAPTION_CLASS }, note) : null,
    labels.map((label) =>
      h("button", { key: label, type: "button", className: USE_CLASS, onClick: () => onUse(skill, label) }, label),
    ),
  );
}

/**
 * Runs a racial use for the sheet: a new record goes to update, a test to the sheet's own skill
 * test; a refusal has already been told.
 */
export function runRacialAction({ character, skill, label, rollMode, update, testSkill }) {
  const outcome = useRacialAction(character, skill, { label, rollMode });
  if (!outcome) return;
  if (outcome.test) {
    const { attribute, cost, mode } = outcome.test;
    testSkill(skill, { attribute, cost, mode });
    return;
  }
  update(outcome);
}

/** Shown on a skill that needs the unarmed style while armour, a weapon or a shield breaks it. */
export function UnavailableMark() {
  return h(
    "span",
    {
      className: CHIP + " border-red-800/70 bg-red-950/50 text-red-200",
      title: "Armor, a shield or a weapon in hand breaks the unarmed style this skill needs.",
      "data-unavailable": "",
    },
    "Unavailable",
  );
}

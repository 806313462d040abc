// The use button of a racial entry: the racial actions (Mystic sight, Stoneblood, Wings, the
// Shapechanger's forms…), "Animal speech", and racial copies of class skills that roll their own
// test. A use answers with a new record, null when it was refused (the player is told), or a
// test for the sheet to roll.
import { tell } from "../core/ask.js";
import { focusOf, listOf } from "../core/records.js";
import { isWildShapeActive } from "../items/itemEffects.js";
import { canSkillExhaust, NOT_ENOUGH_FOCUS, skillFocusCost, skillOwnTest, WILD_SHAPE_REFUSAL } from "../sheet/skills.js";
import { skillLabel } from "../sheet/vitals.js";
import { isAdaptablePick } from "./racialRules.js";
import { canHybridFly, FORM_OF_CODE, hybridFly, toggleShapechangerForm } from "./shapechanger.js";

export const MAGESIGHT_ACTIVE = "Magesight is already active.";
export const USE_ONE_FOCUS = "Use (1 Focus)";
export const USE = "Use";
export const END_FORM = "End Form";
export const FLY = "Fly (1 Focus)";
export const TEST = "Test";
export const TEST_MODES = Object.freeze({ Disadvantage: "disadvantage", Normal: "normal", Advantage: "advantage" });

// These racial copies are realigned to their class skill and use the class skill's actions.
const REALIGNED_GRANTS = new Set(["Eladrin:Sense aura", "Genasi:Elemental bolt", "Holy-blooded:Cure wounds"]);

// What each simple action does for its 1 Focus.
const SIMPLE_ACTIONS = Object.freeze({
  magesight: { add: "Magesight", button: USE_ONE_FOCUS },
  stoneblood: { remove: ["Intoxicated", "Poisoned"], button: USE_ONE_FOCUS },
  brave: { remove: ["Frightened", "Panicked"], button: USE },
  wings: { add: "Flying", button: USE },
  telepathy: { add: "Telepathic", button: USE },
  enraged: { add: "Enraged", button: USE },
});

const RACIAL_TESTS = Object.freeze({ charming: "CHA", agile: "DEX" });

/** True for a racial entry that the racial use button serves (not a realigned class grant). */
export function isRacialActionEntry(character, entry) {
  if (entry?.origin !== "Race" || isAdaptablePick(character, entry)) return false;
  const race = entry.raceSource || character?.race;
  return !REALIGNED_GRANTS.has(`${race}:${entry.name}`);
}

/** The labels of the entry's use buttons, or null when it has none (a passive trait). */
export function racialActionButton(character, entry) {
  if (!isRacialActionEntry(character, entry) || listOf(entry.typeTags).includes("Passive")) return null;
  const code = entry.racialAction;
  if (SIMPLE_ACTIONS[code]) return [SIMPLE_ACTIONS[code].button];
  if (code === "charming") return Object.keys(TEST_MODES);
  if (code === "agile") return [USE];
  const form = FORM_OF_CODE[code];
  if (form) {
    if (character?.shapechangerForm !== form) return [USE_ONE_FOCUS];
    return form === "hybrid" && canHybridFly(character) ? [END_FORM, FLY] : [END_FORM];
  }
  if (code) return null;
  if (entry.name === "Animal speech") return [USE];
  return skillOwnTest(entry) ? [TEST] : null;
}

function refusal(message) {
  tell(message);
  return null;
}

function changeConditions(character, { add, remove = [] }) {
  const kept = listOf(character.activeConditions).filter((name) => !remove.includes(name));
  return { ...character, activeConditions: add && !kept.includes(add) ? [...kept, add] : kept };
}

function testRequest(character, entry, attribute, mode, cost) {
  if (cost > focusOf(character)) return refusal(NOT_ENOUGH_FOCUS);
  return { test: { attribute, mode, cost, label: skillLabel(entry) } };
}

/**
 * Uses a racial entry. ctx.label is the button pressed (a test mode for "Charming presence",
 * "Fly (1 Focus)" in a winged hybrid form); ctx.rollMode the sheet's mode for other tests.
 */
export function useRacialAction(character, entry, ctx = {}) {
  if (isWildShapeActive(character)) return refusal(WILD_SHAPE_REFUSAL);
  if (entry?.exhausted === true && canSkillExhaust(entry.typeTags)) return refusal(`${skillLabel(entry)} is exhausted.`);
  const code = entry?.racialAction;
  const form = FORM_OF_CODE[code];
  const costsFocus = SIMPLE_ACTIONS[code] || (form && (ctx.label === FLY || !character.shapechangerForm));
  if (costsFocus && focusOf(character) < 1) return refusal(NOT_ENOUGH_FOCUS);

  if (code === "magesight" && listOf(character.activeConditions).includes("Magesight")) return refusal(MAGESIGHT_ACTIVE);
  if (SIMPLE_ACTIONS[code]) return changeConditions({ ...character, focus: focusOf(character) - 1 }, SIMPLE_ACTIONS[code]);
  if (RACIAL_TESTS[code]) {
    const mode = code === "charming" ? TEST_MODES[ctx.label] ?? "advantage" : "advantage";
    return testRequest(character, entry, RACIAL_TESTS[code], mode, 1);
  }
  if (form) return ctx.label === FLY ? hybridFly(character) : toggleShapechangerForm(character, form);
  if (code) return undefined;
  if (entry?.name === "Animal speech") {
    return { ...character, skills: listOf(character.skills).map((s) => (s?.id === entry.id ? { ...s, exhausted: true } : s)) };
  }
  const own = skillOwnTest(entry);
  if (!own) return undefined;
  return testRequest(character, entry, own.attribute, own.mode ?? ctx.rollMode ?? "normal", skillFocusCost(entry));
}

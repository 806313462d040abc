// "Army of one": a use summons as many clones as the character has levels, with the damage the
// chosen option pays for; the sheet counts them down one by one.
import { DAMAGE_ELEMENTS } from "../../data/skillActions.js";
import { answerAsked, tell } from "../core/ask.js";
import { focusOf, isRecord, listOf } from "../core/records.js";

export const ARMY_TEXTS = Object.freeze({
  exhausted: "Army of one is Exhausted. Recharge it before summoning clones.",
  focus: (cost) => `You need ${cost} Focus to use this option.`,
  elementQuestion: "Choose the elemental damage type:",
  invalidElement: "Invalid elemental damage type.",
  noLevel: "Unable to determine the character level.",
});

/** The clone count: the total level, else the sum of the class levels. */
export function armyCloneCount(character) {
  const total = Math.floor(Number(character?.totalLevel));
  if (Number.isFinite(total) && total > 0) return total;
  const levels = isRecord(character?.classLevels) ? Object.values(character.classLevels) : [];
  return levels.reduce((sum, level) => sum + (Number.isFinite(Number(level)) && Number(level) > 0 ? Math.floor(Number(level)) : 0), 0);
}

/**
 * Summons the clones of one option: answers { character }, a refusal's message alone, or for the
 * Elemental clones first the question of their element (`answers` holds the position chosen).
 */
export function summonArmyAnswer(character, skill, action, answers = []) {
  const refused = (message) => ({ messages: [message] });
  if (skill.exhausted === true) return refused(ARMY_TEXTS.exhausted);
  if (focusOf(character) < action.cost) return refused(ARMY_TEXTS.focus(action.cost));
  let damageType = action.cloneDamage;
  if (damageType === "Elemental") {
    if (answers.length === 0) return { question: { heading: ARMY_TEXTS.elementQuestion, options: DAMAGE_ELEMENTS, invalid: ARMY_TEXTS.invalidElement } };
    damageType = DAMAGE_ELEMENTS[answers[0]];
    if (!damageType) return refused(ARMY_TEXTS.invalidElement);
  }
  const count = armyCloneCount(character);
  if (count === 0) return refused(ARMY_TEXTS.noLevel);
  return {
    character: {
      ...character,
      focus: focusOf(character) - action.cost,
      skills: listOf(character.skills).map((s) => (s?.id === skill.id ? { ...s, exhausted: true } : s)),
      armyOfOne: { remaining: count, summoned: count, damageType },
    },
  };
}

/** `summonArmyAnswer` asking through ask.js: a new record, or null (the player is told why). */
export function summonArmy(character, skill, action) {
  const answer = answerAsked((answers) => summonArmyAnswer(character, skill, action, answers));
  listOf(answer?.messages).forEach(tell);
  return answer?.character ?? null;
}

/** The clones still standing, or 0. */
export function clonesLeft(character) {
  const left = Number(character?.armyOfOne?.remaining);
  return Number.isFinite(left) && left > 0 ? Math.floor(left) : 0;
}

/** The "−" beside the clone count: one clone fewer. */
export function removeClone(character) {
  const left = clonesLeft(character);
  if (left === 0) return character;
  return { ...character, armyOfOne: { ...character.armyOfOne, remaining: left - 1 } };
}

/** The exhaust box on an exhausted Army of one: ready again, clones back to Normal damage. */
export function readyArmy(character, skill) {
  return {
    ...character,
    skills: listOf(character.skills).map((s) => (s?.id === skill.id ? { ...s, exhausted: false } : s)),
    armyOfOne: { ...(isRecord(character.armyOfOne) ? character.armyOfOne : {}), damageType: "Normal" },
  };
}

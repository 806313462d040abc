// The Cleric's utility spells used from the sheet: blessings, wards, recollection, regrowth, the
// swarm and the brewed tea. Each use ends in one record to save: its picks ready, the spell
// exhausted (Regrowth never is) and every condition listed once.
import { rollDie } from "../core/dice.js";
import { focusOf, isRecord } from "../core/records.js";
import { herbalTeaItem, withMadeItem } from "./crafted.js";
import {
  conditionsOf,
  gainFocus,
  markSkills,
  otherExhaustedSkills,
  skillName,
  skillRollEntry,
  withConditions,
} from "./skillUse.js";

export const CLERIC_TEXTS = Object.freeze({
  blessQuestion: (level) => `Are you included in the ${level} targets?`,
  immunityQuestion: "Choose elemental immunity:",
  invalidChoice: "Invalid choice.",
  recollectionQuestion: "Recollection: 1. Recharge two exhausted Cleric skills\n2. Recharge one exhausted skill from any class",
  notEnoughEligible: "Not enough eligible exhausted skills.",
  noEligible: "No eligible exhausted skills.",
  pickQuestion: (k, amount) => `Choose exhausted skill ${k} of ${amount}:`,
  invalidSkill: "Invalid skill selection.",
  notEnoughFocus: "Not enough Focus.",
  regrowthQuestion: "Regrowth target:",
  invalidTarget: "Invalid target.",
});

export const CLERIC_UTILITIES = Object.freeze([
  "Bless", "Herbal tea", "Holy armor", "Hope", "Immunity to damage", "Recollection", "Regrowth", "Swarm", "Water walk",
]);

const IMMUNITY_CHOICES = Object.freeze(["Acid", "Cold", "Chaos", "Fire", "Lightning", "Use on an ally"]);
const REGROWTH_TARGETS = Object.freeze(["Self", "Ally"]);

const cursed = (character) => conditionsOf(character).includes("Cursed");

// A spell's questions come back in its answer; `answers` holds the replies so far. A refusal is
// its message alone.
const refused = (message) => ({ messages: [message] });
const numbered = (heading, options, invalid) => ({ question: { heading, options, invalid } });

// Asks which of its two options (typed), then each skill to recharge in turn.
function recollection(character, skill, answers) {
  if (answers.length === 0) return { question: { text: CLERIC_TEXTS.recollectionQuestion, defaultAnswer: "1" } };
  const choice = String(answers[0]).trim();
  if (choice !== "1" && choice !== "2") return refused(CLERIC_TEXTS.invalidChoice);
  const amount = choice === "1" ? 2 : 1;
  const pool = otherExhaustedSkills(character, skill.id, choice === "1" ? "Cleric" : undefined);
  if (pool.length < amount) return refused(CLERIC_TEXTS.notEnoughEligible);
  const picks = [];
  for (let k = 0; k < amount; k += 1) {
    const remaining = pool.filter((entry) => !picks.includes(entry));
    if (remaining.length === 0) return refused(CLERIC_TEXTS.noEligible);
    if (answers.length < k + 2) {
      return numbered(CLERIC_TEXTS.pickQuestion(k + 1, amount), remaining.map(skillName), CLERIC_TEXTS.invalidSkill);
    }
    const chosen = remaining[answers[k + 1]];
    if (!chosen) return refused(CLERIC_TEXTS.invalidSkill);
    picks.push(chosen);
  }
  return { next: cursed(character) ? character : gainFocus(character, 1), picks };
}

function regrowth(character, answers) {
  if (focusOf(character) < 1) return refused(CLERIC_TEXTS.notEnoughFocus);
  if (answers.length === 0) return numbered(CLERIC_TEXTS.regrowthQuestion, REGROWTH_TARGETS, CLERIC_TEXTS.invalidTarget);
  const target = REGROWTH_TARGETS[answers[0]];
  if (!target) return refused(CLERIC_TEXTS.invalidTarget);
  const spent = { ...character, focus: focusOf(character) - 1 };
  return { next: target === "Self" ? withConditions(spent, "Regenerating") : spent };
}

function swarm(character, now) {
  const d = rollDie(6);
  const entry = skillRollEntry(
    "swarm",
    { label: "Swarm (True damage)", roll1: d, total: d, details: `${d} True damage to the target.` },
    now,
  );
  return { next: character, roll: entry, openRoller: true, sound: true };
}

// What one spell does before the marks: { next, picks?, roll?, openRoller?, sound?, teaBatch? },
// its next `question`, or a refusal's `messages`.
function castSpell(character, skill, { effectiveAttrs, now, answers }) {
  switch (skill.name) {
    case "Bless": {
      if (answers.length === 0) return { question: { confirm: CLERIC_TEXTS.blessQuestion(character.classLevels?.Cleric || 0) } };
      return { next: answers[0] === true ? withConditions(character, "Blessed") : character };
    }
    case "Holy armor":
      return { next: { ...character, holyArmorDefense: 4 } };
    case "Hope":
      return { next: cursed(character) ? character : gainFocus(character, 1) };
    case "Immunity to damage": {
      if (answers.length === 0) return numbered(CLERIC_TEXTS.immunityQuestion, IMMUNITY_CHOICES, CLERIC_TEXTS.invalidChoice);
      const choice = IMMUNITY_CHOICES[answers[0]];
      if (!choice) return refused(CLERIC_TEXTS.invalidChoice);
      const onAlly = choice === IMMUNITY_CHOICES[IMMUNITY_CHOICES.length - 1];
      return { next: onAlly ? character : withConditions(character, `Immune to ${choice}`) };
    }
    case "Recollection":
      return recollection(character, skill, answers);
    case "Regrowth":
      return regrowth(character, answers);
    case "Swarm":
      return swarm(character, now);
    case "Water walk":
      return { next: withConditions(character, "Water walk") };
    case "Herbal tea":
      return { next: withMadeItem(character, "tea", herbalTeaItem(character, effectiveAttrs, now)), teaBatch: now };
    default:
      return undefined;
  }
}

/**
 * Casts a Cleric utility spell: ready ones only, but Regrowth also when exhausted.
 * @param {object} character
 * @param {object} skill
 * @param {{effectiveAttrs?: object, now?: number, answers?: Array}} [context] `answers`: the
 *   player's replies to the spell's questions so far
 * @returns {{character: object, roll?: object, openRoller?: boolean, sound?: boolean, teaBatch?: number}|object|undefined}
 *   what to save and what follows the save; else the spell's next `question`, or a refusal's
 *   `messages` alone; undefined when the skill is not one of these spells
 */
export function useClericUtility(character, skill, { effectiveAttrs, now = Date.now(), answers = [] } = {}) {
  if (!isRecord(skill) || !CLERIC_UTILITIES.includes(skill.name)) return undefined;
  if (skill.exhausted === true && skill.name !== "Regrowth") return undefined;
  const cast = castSpell(character, skill, { effectiveAttrs, now, answers });
  if (!cast || !cast.next) return cast;
  const marks = { [skill.id]: skill.name !== "Regrowth" };
  for (const pick of cast.picks ?? []) marks[pick.id] = false;
  const marked = markSkills(cast.next, marks);
  const { next, picks, ...after } = cast;
  return { ...after, character: { ...marked, activeConditions: [...new Set(conditionsOf(marked))] } };
}


// What the exhaust box does for the skills whose use is more than the mark: each answers
// { character, rolls, messages, openDiceRoller, sound } (a summon also names its servant, a tea
// its batch), null when nothing is to be saved, undefined when the box only flips the mark.
import { rollDie } from "../../core/dice.js";
import { summonEvenfallPet } from "../../followers/evenfallSummons.js";
import { canSkillExhaust as tagsAllowExhaustion } from "../../sheet/skills.js";
import { useClericUtility } from "../clericUtilities.js";
import { elixirItem, withMadeItem } from "../crafted.js";
import {
  classLevelOf,
  gainFocus,
  healedHp,
  markSkills,
  otherExhaustedSkills,
  skillName,
  skillRollEntry,
  withConditions,
} from "../skillUse.js";
import { warlockAnswer } from "../warlock.js";
import { listOf } from "../../core/records.js";

export const EXHAUST_TEXTS = Object.freeze({
  noRogueSkills: "No exhausted Rogue skills to recharge.",
  versatileQuestion: "Choose an exhausted Rogue skill to recharge:",
  invalidSkill: "Invalid skill selection.",
  concentrateQuestion:
    "Concentrate: enter 1 to recover 1 Focus and recharge an exhausted Wizard skill, or 2 to recover 2 Focus.",
  noWizardSkills: "No other Wizard skill is exhausted.",
  concentrateAnyway: "Continue and recover 1 Focus without recharging a skill?",
  concentrateQuestionPick: "Choose a Wizard skill to recharge:",
  hasteQuestion: "Is this character among the targets of Haste?",
});

// Wordsmith never raises Focus above this, whatever the maximum.
const WORDSMITH_FOCUS_CAP = 6;
const SUMMON_SKILL = /^Summon Evenfall (Imp|Hound|Nightmare|Succubus|Voidlord)$/;

// A refusal the runner tells; nothing is saved.
const refused = (message) => ({ messages: [message] });
const pickQuestion = (heading, candidates) => ({ heading, options: candidates.map(skillName), invalid: EXHAUST_TEXTS.invalidSkill });

// Lists the other exhausted Rogue skills; with the player's pick readies it.
function versatile(character, skill, answers) {
  const candidates = otherExhaustedSkills(character, skill.id, "Rogue");
  if (candidates.length === 0) return refused(EXHAUST_TEXTS.noRogueSkills);
  if (answers.length === 0) return { question: pickQuestion(EXHAUST_TEXTS.versatileQuestion, candidates) };
  const chosen = candidates[answers[0]];
  return chosen ? skillAnswer(markSkills(character, { [skill.id]: true, [chosen.id]: false })) : refused(EXHAUST_TEXTS.invalidSkill);
}

function wordsmith(character, skill) {
  const roll = rollDie(6);
  const lv = classLevelOf(character, "Diplomatic");
  const heal = roll + lv;
  const entry = skillRollEntry("wordsmith", {
    label: "Wordsmith (1d6 + Diplomatic level)",
    roll1: roll,
    total: heal,
    details: `Recovered ${heal} HP (${roll} + Diplomatic level ${lv}) and 2 Focus.`,
  });
  const healed = { ...character, currentHp: healedHp(character, heal) };
  // The skill's own words: up to 6 Focus, even past a lower maximum the player has set.
  return { next: markSkills(gainFocus(healed, 2, WORDSMITH_FOCUS_CAP), { [skill.id]: true }), entry };
}

// Asks 1 or 2 (typed); for 1, which Wizard skill to recharge, or, with none, whether to go on.
function concentrate(character, skill, answers) {
  if (answers.length === 0) return { question: { text: EXHAUST_TEXTS.concentrateQuestion, defaultAnswer: "1" } };
  const choice = String(answers[0]).trim();
  if (choice !== "1" && choice !== "2") return null;
  const marks = { [skill.id]: true };
  if (choice === "1") {
    const candidates = otherExhaustedSkills(character, skill.id, "Wizard");
    if (answers.length === 1) {
      return candidates.length === 0
        ? { messages: [EXHAUST_TEXTS.noWizardSkills], question: { confirm: EXHAUST_TEXTS.concentrateAnyway } }
        : { question: pickQuestion(EXHAUST_TEXTS.concentrateQuestionPick, candidates) };
    }
    if (candidates.length === 0) {
      if (answers[1] !== true) return null;
    } else {
      const chosen = candidates[answers[1]];
      if (!chosen) return refused(EXHAUST_TEXTS.invalidSkill);
      marks[chosen.id] = false;
    }
  }
  return skillAnswer(markSkills(gainFocus(character, Number(choice)), marks));
}

function poison(character, skill) {
  const doses = skill.exhausted === true ? 0 : classLevelOf(character, "Rogue");
  return {
    ...character,
    skills: character.skills.map((entry) =>
      entry === skill ? { ...entry, exhausted: skill.exhausted !== true, poisonDosesRemaining: doses } : entry,
    ),
  };
}

// Asks whether the caster is among the targets: yes adds Hasted to them too.
function haste(character, skill, answers) {
  if (answers.length === 0) return { question: { confirm: EXHAUST_TEXTS.hasteQuestion } };
  return skillAnswer(markSkills(answers[0] === true ? withConditions(character, "Hasted") : character, { [skill.id]: true }));
}

/** The one answer every skill use gives: what to save, log, play, open and tell. */
export function skillAnswer(character, extra = {}) {
  return { character, rolls: [], messages: [], openDiceRoller: false, sound: false, ...extra };
}
const answerOf = (next) => (next ? skillAnswer(next) : null);


const ready = (skill) => skill.exhausted !== true;

export function warlockBoxUse(character, skill, { effectiveAttrs, answers = [] } = {}) {
  if (!ready(skill)) return undefined;
  const answer = warlockAnswer(character, skill, effectiveAttrs, answers);
  if (!answer?.character) return answer;
  return skillAnswer(answer.character, { rolls: listOf(answer.rolls), openDiceRoller: skill.name === "Mortal coil" });
}

export function versatileUse(character, skill, { answers = [] } = {}) {
  if (!ready(skill) || skill.className !== "Rogue") return undefined;
  return versatile(character, skill, answers);
}

export function wordsmithUse(character, skill) {
  if (!ready(skill)) return undefined;
  const { next, entry } = wordsmith(character, skill);
  return skillAnswer(next, { rolls: [entry], sound: true });
}

export function concentrateUse(character, skill, { answers = [] } = {}) {
  return ready(skill) ? concentrate(character, skill, answers) : undefined;
}

export function poisonUse(character, skill, { canSkillExhaust = tagsAllowExhaustion } = {}) {
  return canSkillExhaust(skill.typeTags) ? answerOf(poison(character, skill)) : undefined;
}

export function elixirUse(character, skill) {
  if (!ready(skill)) return undefined;
  return answerOf(markSkills(withMadeItem(character, "elixir", elixirItem(character)), { [skill.id]: true }));
}

export function invisibilityUse(character, skill) {
  return ready(skill) ? answerOf(markSkills(withConditions(character, "Invisible"), { [skill.id]: true })) : undefined;
}

export function hasteUse(character, skill, { answers = [] } = {}) {
  return ready(skill) ? haste(character, skill, answers) : undefined;
}

export function summonUse(character, skill) {
  if (!ready(skill) || !SUMMON_SKILL.test(skill.name)) return undefined;
  const type = skill.name.split(" ").pop().toLowerCase();
  return skillAnswer(summonEvenfallPet(character, type, skill.id), { summon: type });
}

export function clericUse(character, skill, { effectiveAttrs, answers = [] } = {}) {
  const cleric = useClericUtility(character, skill, { effectiveAttrs, answers });
  if (!cleric?.character) return cleric;
  const extra = { rolls: cleric.roll ? [cleric.roll] : [], openDiceRoller: cleric.openRoller === true, sound: cleric.sound === true };
  if (cleric.teaBatch !== undefined) extra.teaBatch = cleric.teaBatch;
  return skillAnswer(cleric.character, extra);
}

// Monk skills whose use does more than set the exhausted mark: Iron body, Life transfer,
// Immunity surge, Meditation, Mind over body and Vibrating palm.
import { VAELMOOR_CLASSES } from "../../data/classTable.js";
import { findSpecialization } from "../../data/specializationTable.js";
import { answerAsked, numberedQuestion, tell } from "../core/ask.js";
import { focusOf, listOf, maxFocusOf } from "../core/records.js";
import { calculateMaxHp } from "../core/rulesEngine.js";
import { markSkills } from "./skillUse.js";

export const IRON_BODY_DEFENSE = 5;

export const LIFE_TRANSFER_QUESTION = "Life transfer: HP to transfer (up to current HP), or REVIVE to lose 1 CON.";
export const REVIVE_NEEDS_CON = "Requires CON 2 or higher to revive.";
export const REVIVE_MESSAGE = "Permanently lose 1 CON. The target returns to life with 1 HP.";
export const lifeTransferRange = (max) => `Enter a whole number between 0 and ${max}.`;
export const lifeTransferMessage = (value) => `Transfer ${value} HP. Heal the target manually.`;

export const MEDITATION_OPTIONS = Object.freeze(["Recharge one exhausted Monk skill", "Gain 2 Focus"]);
export const MEDITATION_QUESTION = numberedQuestion("Meditation:", MEDITATION_OPTIONS);
export const MEDITATION_RECHARGE_QUESTION = "Choose a Monk skill to recharge:";
export const NO_MONK_SKILLS_TO_RECHARGE = "No eligible exhausted Monk skills to recharge.";
export const INVALID_MONK_SKILL = "Invalid skill selection.";
export const INVALID_CHOICE = "Invalid choice.";

export const MIND_OVER_BODY_REFUSAL = "Mind over body can only be used at 0 HP or less.";

const MONK_SKILL_NAMES = new Set(
  listOf(VAELMOOR_CLASSES.find((entry) => entry.name === "Monk")?.skills).map((skill) => skill.name),
);

function withConditions(character, add = [], remove = []) {
  const kept = listOf(character.activeConditions).filter((name) => !remove.includes(name));
  return { ...character, activeConditions: [...new Set([...kept, ...add])] };
}

function isCursed(character) {
  return listOf(character?.activeConditions).includes("Cursed");
}

// Focus won by a Monk skill: none while Cursed, never above the maximum.
function gainFocus(character, amount) {
  if (isCursed(character)) return character;
  return { ...character, focus: Math.min(maxFocusOf(character), focusOf(character) + amount) };
}

const setExhausted = (character, skillId, exhausted) => markSkills(character, { [skillId]: exhausted });

/** A skill that Meditation may recharge: a Monk class skill or a Monk specialization's ability. */
export function isMonkSkill(character, skill) {
  if (skill?.className === "Monk") return true;
  if (skill?.origin === "Class") return MONK_SKILL_NAMES.has(skill.name);
  if (skill?.origin === "Specialization") {
    const specialization = findSpecialization(character?.specialization);
    return (
      Number(specialization?.requirements?.Monk) > 0 &&
      listOf(specialization.abilities).some((ability) => ability.name === skill.name)
    );
  }
  return false;
}

// Each use answers { character, messages } (a refusal: its message alone), or its next question
// while `answers` does not hold the reply yet.
const refused = (message) => ({ messages: [message] });

function lifeTransfer(result, answers) {
  if (answers.length === 0) return { question: { text: LIFE_TRANSFER_QUESTION, defaultAnswer: "1" } };
  const text = String(answers[0]).trim();
  if (text.toUpperCase() === "REVIVE") {
    const con = Number(result.attributes?.CON) || 0;
    if (con < 2) return refused(REVIVE_NEEDS_CON);
    const weaker = { ...result, attributes: { ...result.attributes, CON: con - 1 } };
    const maxHp = calculateMaxHp(weaker);
    return { character: { ...weaker, maxHp, currentHp: Math.min(Number(weaker.currentHp) || 0, maxHp) }, messages: [REVIVE_MESSAGE] };
  }
  const hp = Number(result.currentHp) || 0;
  const max = Math.max(0, Math.floor(hp));
  const value = /^\d+$/.test(text) ? Number(text) : NaN;
  if (!(value >= 0 && value <= max)) return refused(lifeTransferRange(max));
  let next = { ...result, currentHp: hp - value };
  if (value > 0 && next.currentHp === 0) next = withConditions(next, ["Dying"]);
  return { character: next, messages: [lifeTransferMessage(value)] };
}

function meditation(result, skillId, answers) {
  if (answers.length === 0) {
    return { question: { heading: "Meditation:", options: MEDITATION_OPTIONS, invalid: INVALID_CHOICE } };
  }
  if (answers[0] === 1) return { character: gainFocus(result, 2) };
  if (answers[0] !== 0) return refused(INVALID_CHOICE);
  const candidates = listOf(result.skills).filter(
    (skill) => skill?.id !== skillId && skill.exhausted === true && isMonkSkill(result, skill),
  );
  if (candidates.length === 0) return refused(NO_MONK_SKILLS_TO_RECHARGE);
  if (answers.length === 1) {
    return { question: { heading: MEDITATION_RECHARGE_QUESTION, options: candidates.map((skill) => skill.name), invalid: INVALID_MONK_SKILL } };
  }
  const chosen = candidates[answers[1]];
  return chosen ? { character: setExhausted(result, chosen.id, false) } : refused(INVALID_MONK_SKILL);
}

function mindOverBody(result) {
  if ((Number(result.currentHp) || 0) > 0) return refused(MIND_OVER_BODY_REFUSAL);
  const steadied = gainFocus(result, 2);
  return {
    character: withConditions(
      { ...steadied, unwaveringActive: true, unwaveringProtectionSource: "Mind over body" },
      ["Mind over body"],
      ["Dying"],
    ),
  };
}

/**
 * Exhausts one of the Monk skills with its own effect, asking the player through ask.js: a new
 * record, null when the player cancelled or the use was refused (the player is told), undefined
 * for any other skill.
 */
export function applyMonkExhaust(character, skill) {
  const answer = answerAsked((answers) => monkExhaustAnswer(character, skill, answers));
  if (!answer) return answer;
  listOf(answer.messages).forEach(tell);
  return answer.character ?? null;
}

/**
 * The same use as an answer for the sheet's runner: { character, messages }, a refusal's message
 * alone, or the next `question` while `answers` (the replies so far) lacks it; undefined for any
 * other skill. Life transfer asks for a typed amount (or REVIVE); Meditation asks which of its
 * two options, then which Monk skill to recharge.
 */
export function monkExhaustAnswer(character, skill, answers = []) {
  const answer = exhaustWithEffect(character, skill, answers);
  return answer?.character ? { ...answer, character: withConditions(answer.character) } : answer;
}

function exhaustWithEffect(character, skill, answers) {
  const result = setExhausted(character, skill?.id, true);
  switch (skill?.name) {
    case "Iron body":
      return { character: withConditions({ ...result, ironBodyDefense: IRON_BODY_DEFENSE }, ["Iron body"]) };
    case "Life transfer":
      return lifeTransfer(result, answers);
    case "Immunity surge":
      return { character: withConditions(result, ["Immunity surge"]) };
    case "Meditation":
      return meditation(result, skill.id, answers);
    case "Mind over body":
      return mindOverBody(result);
    case "Vibrating palm":
      return { character: result };
    default:
      return undefined;
  }
}

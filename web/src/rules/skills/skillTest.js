// A skill's test on the sheet, after the dice roller has rolled it: the Focus it costs and earns,
// the exhaustion it causes and what the skill does on the result. Racial tests go through here too.
import { confirmWith } from "../core/ask.js";
import { focusOf } from "../core/records.js";
import { performAttributeTest } from "../core/rulesEngine.js";
import { testUnderConditions } from "../conditions/criticals.js";
import { getEffectiveAttributes } from "../items/itemEffects.js";
import { applySkillTestResult, NOT_ENOUGH_FOCUS, WILD_SHAPE_REFUSAL } from "../sheet/skills.js";
import { magicDartAmplifierOffer } from "./magineer.js";
import { SKILL_USES } from "./uses.js";

export { NOT_ENOUGH_FOCUS, WILD_SHAPE_REFUSAL };
export const DART_AMPLIFIER_QUESTION = "Do you want to inflict triple damage using Dart amplifier (1 Focus)?";

export const skillDisplayName = (skill) => skill?.displayName || skill?.name || "Skill";

function dartAmplifier(state, skill, result) {
  const offer = magicDartAmplifierOffer(state.character, skill, result);
  if (!offer || !confirmWith(DART_AMPLIFIER_QUESTION)) return;
  state.character = { ...state.character, focus: focusOf(state.character) - offer.cost };
  Object.assign(result, { damageTotal: offer.tripleDamage, damageType: "True", amplifiedDamage: true });
  result.details += ` · Dart amplifier: ${offer.tripleDamage} True damage (3 × ${offer.normalDamage}).`;
}

/**
 * Rolls and settles one skill test.
 * @param {object} character the record as it is when the die falls
 * @param {object} skill the skill entry tested
 * @param {{attribute: string, mode?: string, cost?: number, option?: string, followerId?: string,
 *   dragonElement?: string}} request
 * @returns {{character: object, rolls: object[], messages: string[]}} the record to save once, the
 *   test's entry followed by any effect entries, and what to tell the player
 */
export function resolveSkillTest(character, skill, request) {
  const { attribute, mode = "normal", cost = 0, option } = request;
  const effective = getEffectiveAttributes(character).effective;
  const label = skillDisplayName(skill) + (option ? ` · ${option}` : "");
  const test = testUnderConditions(character, performAttributeTest(attribute, effective[attribute], mode, label));
  const result = { ...test.result, skillId: skill.id };
  if (request.dragonElement) result.dragonElement = request.dragonElement;
  const wis = effective.WIS;

  const state = { character, rolls: [], messages: [] };
  // The cost, the critical's Focus and the exhaustion of "Rest" and failed "Fail" skills.
  state.character = applySkillTestResult(character, skill.id, result, cost);
  const own = SKILL_USES[skill.name]?.test;
  if (own) own(state, skill, result, { before: character, cost, wis, effective, request });
  dartAmplifier(state, skill, result);
  return { character: state.character, rolls: [result, ...state.rolls], messages: state.messages };
}

// A skill's test on the sheet, after the dice roller has rolled it: the Focus it costs and earns,
// the exhaustion it causes and what the skill does on the result. Racial tests go through here too.
import { rollDie } from "../core/dice.js";
import { confirmWith } from "../core/ask.js";
import { focusOf, maxFocusOf, ownsSkill } from "../core/records.js";
import { newRollId, performAttributeTest } from "../core/rulesEngine.js";
import { testUnderConditions } from "../conditions/criticals.js";
import { getEffectiveAttributes } from "../items/itemEffects.js";
import { applySkillTestResult, NOT_ENOUGH_FOCUS, WILD_SHAPE_REFUSAL } from "../sheet/skills.js";
import { healSelf, hurtToZero } from "./skillUse.js";
import { resolveDoomsayer, resolveDoomsayerShadowbolt } from "./doomsayer.js";
import { magicDartAmplifierOffer } from "./magineer.js";
import { monkDragonRoll } from "./monkRolls.js";
import { warlockRollEffect } from "./warlock.js";

export { NOT_ENOUGH_FOCUS, WILD_SHAPE_REFUSAL };
export const DART_AMPLIFIER_QUESTION = "Do you want to inflict triple damage using Dart amplifier (1 Focus)?";

export const skillDisplayName = (skill) => skill?.displayName || skill?.name || "Skill";

const clampFocus = (character, value) => Math.max(0, Math.min(maxFocusOf(character), value));

function effectRoll(label, roll1, total, details, extra = {}) {
  return { id: newRollId(), timestamp: Date.now(), dieType: "d6", label, roll1, total, details, ...extra };
}

// War tales and Sadism earn their own Focus in place of the critical's.
function ownFocusGain(character, skill, result, cost) {
  const paid = focusOf(character) - cost;
  if (skill.name === "War tales") {
    const gain = result.isCritical ? 2 : result.isSuccess ? 1 : 0;
    const focus = clampFocus(character, paid + gain);
    if (result.isSuccess) result.details += ` · +${focus - clampFocus(character, paid)} Focus from War tales`;
    return focus;
  }
  if (skill.name === "Sadism") return clampFocus(character, paid + (result.isSuccess ? 1 : 0));
  return undefined;
}

// The cleric's healing spells, and Divine grace for a failed one.
function clericEffects(state, skill, result, wis) {
  const graced = !result.isSuccess && ownsSkill(state.character, "Divine grace") && (skill.name === "Cure wounds" || skill.name === "Remove ailment");
  if (!result.isSuccess && !graced) return;
  if (skill.name === "Cure wounds" || skill.name === "Grave's touch") {
    const amount = result.total + wis;
    const what = skill.name === "Grave's touch" ? "HP healed/dealt" : "HP healed";
    state.rolls.push(effectRoll(`${skill.name} — ${what}`, result.total, amount, `${skill.name === "Grave's touch" ? "Heals or deals" : "Heals"} ${amount} HP (${result.total} roll + ${wis} WIS).`, { healingAmount: amount }));
    if (skill.name === "Cure wounds" && ownsSkill(state.character, "Healing echo")) {
      state.character = healSelf(state.character, wis);
      state.messages.push(`Healing echo: you recover ${wis} HP.`);
    }
    if (graced) state.messages.push(`Divine grace: ${skill.name} is now Exhausted but still takes full effect. It heals ${amount} HP.`);
  } else if (graced) {
    state.messages.push(`Divine grace: ${skill.name} is now Exhausted but still takes full effect.`);
  }
  if (skill.name === "Healing wind") {
    const die = rollDie(6);
    const amount = die + wis;
    state.character = healSelf(state.character, amount);
    state.rolls.push(effectRoll("Healing wind (1d6 + WIS)", die, amount, `You and every ally within 20 spaces recover ${amount} HP (${die} + ${wis} WIS).`, { healingAmount: amount }));
  }
}

function successEffects(state, skill, result, wis) {
  if (!result.isSuccess) return;
  if (skill.name === "Blood gift") {
    state.character = hurtToZero(state.character, result.total);
    state.rolls.push(effectRoll("Blood gift", result.total, result.total * 2, `You lose ${result.total} HP; the ally recovers ${result.total * 2} HP.`, { selfDamage: result.total, healingAmount: result.total * 2 }));
  } else if (skill.name === "Phoenix punch") {
    const damage = result.total + wis;
    const critical = result.isCritical ? " Critical: the target is Burning and Prone, and you may use Phoenix punch again." : "";
    state.rolls.push(effectRoll("Phoenix punch — Silver/Fire damage", result.total, damage, `Deal ${damage} Silver/Fire damage (${result.total} roll + ${wis} WIS).${critical}`, { damageTotal: damage, damageType: "Silver/Fire" }));
  } else if (skill.name === "Magic armor") {
    state.character = { ...state.character, magicArmorDefense: result.total };
  }
}

function doomsayerEffects(state, result) {
  const damageDie = rollDie(6);
  const healingDie = result.isCritical ? rollDie(6) : 0;
  const outcome = resolveDoomsayer(state.character, result.isCritical, damageDie, healingDie);
  const skills = resolveDoomsayerShadowbolt(outcome.character.skills, !result.isSuccess);
  state.character = { ...outcome.character, skills };
  const healed = result.isCritical ? `, then heals ${outcome.healing} (${outcome.healRoll} + 2)` : "";
  const spent = result.isSuccess ? "" : " Shadowbolt is now Exhausted.";
  state.rolls.push(effectRoll("Doomsayer — Shadowbolt", damageDie, outcome.damage,
    `The bolt strikes for ${outcome.damage} damage${healed}: HP ${outcome.before} → ${outcome.afterHealing}.${spent}`,
    { damageTotal: outcome.damage, damageType: "Chaos" }));
}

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
  const own = ownFocusGain(character, skill, result, cost);
  if (own !== undefined) state.character = { ...state.character, focus: own };

  if (result.isSuccess) {
    const { patch, note } = warlockRollEffect(state.character, skill, result, request.followerId);
    state.character = { ...state.character, ...patch };
    if (note) result.details = `${result.details ?? ""}${note}`;
  }
  clericEffects(state, skill, result, wis);
  successEffects(state, skill, result, wis);
  if (skill.name === "Dragon wave") {
    monkDragonRoll(skill, result, cost, effective, (entry) => state.rolls.push(entry));
  }
  if (skill.name === "Doomsayer") doomsayerEffects(state, result);
  dartAmplifier(state, skill, result);
  return { character: state.character, rolls: [result, ...state.rolls], messages: state.messages };
}

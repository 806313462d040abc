// What a skill's test does on its result beyond the cost, the critical's Focus and the
// exhaustion: each works on the test's state ({ character, rolls, messages }) and its own copy
// of the result, found by the skill's name in the table of uses.
import { rollDie } from "../../core/dice.js";
import { focusOf, maxFocusOf, ownsSkill } from "../../core/records.js";
import { newRollId } from "../../core/rulesEngine.js";
import { resolveDoomsayer, resolveDoomsayerShadowbolt } from "../doomsayer.js";
import { monkDragonRoll } from "../monkRolls.js";
import { healSelf, hurtToZero } from "../skillUse.js";
import { warlockRollEffect } from "../warlock.js";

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


// Each below: (state, skill, result, facts) with facts { before, cost, wis, effective, request }.

export function warTalesTest(state, skill, result, { before, cost }) {
  state.character = { ...state.character, focus: ownFocusGain(before, skill, result, cost) };
}

export function sadismTest(state, skill, result, { before, cost }) {
  state.character = { ...state.character, focus: ownFocusGain(before, skill, result, cost) };
}

export function clericTest(state, skill, result, { wis }) {
  clericEffects(state, skill, result, wis);
}

export function successTest(state, skill, result, { wis }) {
  successEffects(state, skill, result, wis);
}

export function warlockTest(state, skill, result, { request }) {
  if (!result.isSuccess) return;
  const { patch, note } = warlockRollEffect(state.character, skill, result, request.followerId);
  state.character = { ...state.character, ...patch };
  if (note) result.details = `${result.details ?? ""}${note}`;
}

export function dragonWaveTest(state, skill, result, { cost, effective }) {
  monkDragonRoll(skill, result, cost, effective, (entry) => state.rolls.push(entry));
}

export function doomsayerTest(state, skill, result) {
  doomsayerEffects(state, result);
}

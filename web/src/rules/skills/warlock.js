// The Warlock's blood and Evenfall skills: the links, stones and skins a use makes, the blood they
// cost, the servant given up for a boon, and what a successful blood test adds.
import { answerAsked, askNumbered, tell } from "../core/ask.js";
import { rollDie } from "../core/dice.js";
import { isRecord, listOf, ownsSkill } from "../core/records.js";
import { numberOr } from "../sheet/readers.js";
import { bloodstoneItem, soulstoneItem, withMadeItem } from "./crafted.js";
import { damageSelf, gainFocus, healSelf, markSkills, otherExhaustedSkills, skillName, skillRollEntry, withConditions } from "./skillUse.js";

export const WARLOCK_TEXTS = Object.freeze({
  noFollower: "No active Evenfall follower.",
  chooseFollower: "Choose an active Evenfall follower:",
  invalidFollower: "Invalid follower selection.",
  recipientQuestion: "Who is the recipient? (enter name)",
  recipientRequired: "A recipient name is required.",
  nothingToSacrifice: "No active Evenfall follower to sacrifice.",
  sacrificeQuestion: "Which Evenfall follower do you sacrifice? (ACTIVE marked)",
  sacrificeInactive: "Only an active Evenfall follower can be sacrificed.",
  noOtherExhausted: "No other exhausted skill is available.",
  bloodTapQuestion: "Choose an exhausted skill to recharge:",
  invalidSkill: "Invalid skill selection.",
});

/** One d6 for the Warlock's skills. */
export function warlockDie() {
  return rollDie(6);
}

const EVENFALL_NAME = /^Evenfall (Imp|Hound|Succubus|Voidlord|Nightmare)$/i;

function followerName(follower) {
  return String(follower.baseName || follower.name || "");
}

export function isActiveEvenfall(follower) {
  return isRecord(follower) && (follower.isEvenfall === true || EVENFALL_NAME.test(followerName(follower)));
}

export function activeEvenfallFollowers(character) {
  return listOf(character?.followers).filter(isActiveEvenfall);
}

const followerLine = (v) => `${v.name} (${v.currentHp}/${v.maxHp} HP)`;

/** The question of which of several active Evenfall followers a skill works through. */
export function evenfallQuestion(active) {
  return { heading: WARLOCK_TEXTS.chooseFollower, options: active.map(followerLine), invalid: WARLOCK_TEXTS.invalidFollower };
}

/** The Evenfall follower a skill works through: the only one, or the one the player picks. */
export function pickEvenfall(character) {
  const active = activeEvenfallFollowers(character);
  if (active.length === 0) {
    tell(WARLOCK_TEXTS.noFollower);
    return null;
  }
  if (active.length === 1) return active[0];
  return askNumbered(WARLOCK_TEXTS.chooseFollower, active, { label: followerLine, invalid: WARLOCK_TEXTS.invalidFollower });
}

// ---------------------------------------------------------------------------------------------
// Effects

function effectsOf(character) {
  return listOf(character?.warlockEffects);
}

/** The effects with this one in place of any earlier effect of its id. */
function withEffect(character, effect) {
  return { ...character, warlockEffects: [...effectsOf(character).filter((e) => e?.id !== effect.id), effect] };
}

export function activeSacrificeKind(character) {
  return effectsOf(character).find((effect) => effect?.id === "sacrifice")?.kind;
}

const hasGate = (character) => character?.specialization === "Pactmaster" || ownsSkill(character, "Evenfall gate");
const hasSoulLink = (character) => character?.specialization === "Pactmaster" || ownsSkill(character, "Soul link");

// ---------------------------------------------------------------------------------------------
// Sacrifice

// The servants in the order the question lists them, each with the boon it leaves behind.
export const SACRIFICE_BOONS = Object.freeze([
  { name: "Evenfall Imp", text: "Firebolt +1 damage; Immune to Fire damage", defense: 0, movement: 0, conditions: [] },
  { name: "Evenfall Hound", text: "Darkvision; Magesight", defense: 0, movement: 0, conditions: ["Darkvision", "Magesight"] },
  { name: "Evenfall Succubus", text: "Shadowbolt +1 damage; Immune to Chaos damage", defense: 0, movement: 0, conditions: [] },
  { name: "Evenfall Voidlord", text: "Defense 2", defense: 2, movement: 0, conditions: [] },
  { name: "Evenfall Nightmare", text: "Movement 10", defense: 0, movement: 10, conditions: [] },
]);

function activeServant(character, servantName) {
  const id = `evenfall_servant_${servantName.split(" ")[1].toLowerCase()}`;
  return activeEvenfallFollowers(character).find(
    (follower) => followerName(follower).toLowerCase() === servantName.toLowerCase() || follower.id === id,
  );
}

// Answers in the shape of every player action; a refusal is its message alone.
const refused = (message) => ({ messages: [message] });

function sacrifice(character, answers) {
  if (activeEvenfallFollowers(character).length === 0) return refused(WARLOCK_TEXTS.nothingToSacrifice);
  if (answers.length === 0) {
    const options = SACRIFICE_BOONS.map((b) => `${b.name}${activeServant(character, b.name) ? " — ACTIVE" : ""}`);
    return { question: { heading: WARLOCK_TEXTS.sacrificeQuestion, options, invalid: WARLOCK_TEXTS.invalidFollower } };
  }
  const boon = SACRIFICE_BOONS[answers[0]];
  if (!boon) return refused(WARLOCK_TEXTS.invalidFollower);
  const servant = activeServant(character, boon.name);
  if (!servant) return refused(WARLOCK_TEXTS.sacrificeInactive);
  const previous = effectsOf(character).find((effect) => effect?.id === "sacrifice");
  const previousGrants = listOf(previous?.grantedConditions);
  const kept = listOf(character.activeConditions).filter((condition) => !previousGrants.includes(condition));
  const grantedConditions = boon.conditions.filter((condition) => !kept.includes(condition));
  const dismissed = listOf(character.dismissedFollowerIds);
  const newDismissals = [servant.id, followerName(servant).toLowerCase()].filter(
    (entry) => entry && !dismissed.some((old) => String(old).toLowerCase() === String(entry).toLowerCase()),
  );
  return {
    character: withEffect(
      {
        ...character,
        activeConditions: [...kept, ...grantedConditions],
        followers: listOf(character.followers).filter((follower) => follower !== servant),
        dismissedFollowerIds: [...dismissed, ...newDismissals],
      },
      {
        id: "sacrifice",
        name: `Sacrifice — ${boon.name}: ${boon.text}`,
        kind: boon.name,
        defense: boon.defense,
        movement: boon.movement,
        grantedConditions,
      },
    ),
  };
}

// ---------------------------------------------------------------------------------------------
// The toggle

function soulstone(character, result, answers) {
  if (answers.length === 0) return { question: { text: WARLOCK_TEXTS.recipientQuestion, defaultAnswer: character.name ?? "" } };
  const recipient = String(answers[0]).trim();
  if (!recipient) return refused(WARLOCK_TEXTS.recipientRequired);
  return { character: withMadeItem(result, "soulstone", soulstoneItem(character, recipient)) };
}

function masochism(result) {
  const d = warlockDie();
  const f = warlockDie();
  const roll = skillRollEntry("masochism", { label: "Masochism", roll1: d, total: d, details: `${d} True damage; rolled ${f} Focus recovery.` });
  return { character: withConditions(gainFocus(damageSelf(result, d), f), "Pained"), rolls: [roll] };
}

function mortalCoil(result) {
  const d = warlockDie();
  const heal = d + 1;
  const roll = skillRollEntry("mortal", {
    label: "Mortal coil (1d6+1)",
    roll1: d,
    total: heal,
    details: `Heals ${heal} HP and deals ${heal} True damage to the target.`,
  });
  return { character: healSelf(result, heal), rolls: [roll] };
}

// Blood link works through the only active Evenfall follower, or asks which of several.
function bloodLink(character, result, answers) {
  const active = activeEvenfallFollowers(character);
  if (active.length === 0) return refused(WARLOCK_TEXTS.noFollower);
  if (active.length > 1 && answers.length === 0) return { question: evenfallQuestion(active) };
  const follower = active.length === 1 ? active[0] : active[answers[0]];
  if (!follower) return refused(WARLOCK_TEXTS.invalidFollower);
  const name = `Blood link${hasSoulLink(character) ? " (Soul link)" : ""}: ${follower.name}`;
  return { character: withEffect(result, { id: "bloodlink", followerId: follower.id, name }) };
}

/**
 * Uses a Warlock skill whose use is more than its exhaust mark, asking through ask.js.
 * @returns {object|null|undefined} the new record; null when cancelled or refused (the player is
 *   told why); undefined for a skill this does not handle (an exhausted one but "Sacrifice")
 */
export function toggleWarlock(character, skill, effectiveAttrs, onAddRoll) {
  const answer = answerAsked((answers) => warlockAnswer(character, skill, effectiveAttrs, answers));
  if (!answer) return answer;
  listOf(answer.rolls).forEach((entry) => onAddRoll?.(entry));
  listOf(answer.messages).forEach(tell);
  return answer.character ?? null;
}

/**
 * The same use as an answer for the sheet's runner: { character, rolls }, a refusal's message
 * alone, or the next `question` while `answers` (the replies so far) lacks it: Blood link asks
 * which Evenfall follower, Soulstone its recipient, Sacrifice which servant. Undefined for a
 * skill this does not handle.
 */
export function warlockAnswer(character, skill, effectiveAttrs, answers = []) {
  if (!isRecord(character) || !isRecord(skill)) return undefined;
  if (skill.exhausted === true && skill.name !== "Sacrifice") return undefined;
  const result = () => markSkills(character, { [skill.id]: true });
  switch (skill.name) {
    case "Blood link":
      return bloodLink(character, result(), answers);
    case "Bloodstone":
      return { character: withMadeItem(result(), "bloodstone", bloodstoneItem(character, effectiveAttrs)) };
    case "Soulstone":
      return soulstone(character, result(), answers);
    case "Leathery skin":
      return { character: withEffect(result(), { id: "leathery", name: "Leathery skin — Defense 1", defense: 1 }) };
    case "Masochism":
      return masochism(result());
    case "Mortal coil":
      return mortalCoil(result());
    case "Wreath of the Evenfall":
      return { character: damageSelf(withEffect(result(), { id: "wreath", name: "Wreath of the Evenfall" }), 1) };
    case "Sacrifice":
      return sacrifice(character, answers);
    default:
      return undefined;
  }
}

// ---------------------------------------------------------------------------------------------
// Blood tap and the blood tests

/** "Blood tap": the Warlock's own blood recharges another exhausted skill (asked through ask.js). */
export function useBloodTap(character, skill, onAddRoll) {
  const answer = answerAsked((answers) => bloodTapAnswer(character, skill, answers));
  if (!answer) return null;
  listOf(answer.rolls).forEach((entry) => onAddRoll?.(entry));
  listOf(answer.messages).forEach(tell);
  return answer.character ?? null;
}

/**
 * Blood tap as an answer: the other exhausted skills as its question, then (with the position
 * chosen) its d6 of damage to self and the chosen skill ready, { character, rolls }.
 */
export function bloodTapAnswer(character, skill, answers = []) {
  const candidates = otherExhaustedSkills(character, skill?.id);
  if (candidates.length === 0) return refused(WARLOCK_TEXTS.noOtherExhausted);
  if (answers.length === 0) {
    return { question: { heading: WARLOCK_TEXTS.bloodTapQuestion, options: candidates.map(skillName), invalid: WARLOCK_TEXTS.invalidSkill } };
  }
  const chosen = candidates[answers[0]];
  if (!chosen) return refused(WARLOCK_TEXTS.invalidSkill);
  // The die falls once the player has chosen.
  const d = warlockDie();
  const roll = skillRollEntry("bloodtap", { label: "Blood tap", roll1: d, total: d, details: `Suffer ${d} True damage; recharge ${chosen.name}.` });
  return { character: damageSelf(markSkills(character, { [skill.id]: true, [chosen.id]: false }), d), rolls: [roll] };
}

function bloodFunnel(character, result, followerId) {
  const follower = listOf(character.followers).find((f) => isRecord(f) && f.id === followerId);
  if (!follower) return { patch: {} };
  const gate = hasGate(character);
  const critical = result.isCritical === true;
  const total = numberOr(result.total, 0);
  const missing = Math.max(0, numberOr(follower.maxHp, 0) - numberOr(follower.currentHp, 0));
  const heal = Math.max(0, Math.min(missing, gate && critical ? total * 2 : total));
  const hurt = gate || critical ? 0 : heal;
  const note = ` · ${follower.name} heals ${heal} HP${hurt > 0 ? `; caster loses ${hurt} HP` : ""}.`;
  const followers = listOf(character.followers).map((f) =>
    f === follower ? { ...f, currentHp: numberOr(f.currentHp, 0) + heal } : f,
  );
  if (hurt === 0) return { patch: { followers }, note };
  const { currentHp, activeConditions } = damageSelf(character, hurt);
  return { patch: { followers, currentHp, activeConditions }, note };
}

/**
 * What a successful test of a Warlock blood skill does: a patch for the record (empty when
 * nothing) and a note for the end of the test's details, if any. The test result is only read.
 */
export function warlockRollEffect(character, skill, result, followerId) {
  if (!isRecord(character) || !isRecord(skill) || !isRecord(result) || result.isSuccess !== true) return { patch: {} };
  switch (skill.name) {
    case "Siphon blood": {
      const { currentHp, activeConditions } = healSelf(character, numberOr(result.total, 0));
      return { patch: { currentHp, activeConditions } };
    }
    case "Blood funnel":
      return bloodFunnel(character, result, followerId);
    case "Firebolt":
    case "Shadowbolt": {
      const boosted = skill.name === "Firebolt" ? "Evenfall Imp" : "Evenfall Succubus";
      return activeSacrificeKind(character) === boosted ? { patch: {}, note: " · Sacrifice: +1 damage." } : { patch: {} };
    }
    default:
      return { patch: {} };
  }
}

/**
 * What a successful test of a Warlock blood skill adds to the sheet's update, as a patch (empty
 * when nothing); the test result's details may gain a line saying so.
 */
export function applyWarlockRoll(character, skill, result, followerId) {
  const { patch, note } = warlockRollEffect(character, skill, result, followerId);
  if (note) result.details = `${result.details ?? ""}${note}`;
  return patch;
}


// The uses of a skill's menu that are the skill's own: each is found by the skill's name in the
// table of uses and answers { character, rolls, messages, openDiceRoller, sound } (or a dialog
// to open, or null when nothing happens: the player was told why or cancelled).
import { tell } from "../../core/ask.js";
import { rollDie } from "../../core/dice.js";
import { focusOf, listOf } from "../../core/records.js";
import { calculateDefense, newRollId } from "../../core/rulesEngine.js";
import { characterGadgets } from "../../gadgets/gadgetState.js";
import { sacrificeGadget as dismantleSacrificed } from "../../gadgets/gadgetActions.js";
import { SHIELD_TOKEN_PREFIX, unequipEntry } from "../../items/equipping.js";
import { removeUnits } from "../../items/inventory.js";
import { getEffectiveAttributes } from "../../items/itemEffects.js";
import { summonArmyAnswer } from "../armyOfOne.js";
import { healSelf, markSkills, withConditions } from "../skillUse.js";
import { bloodTapAnswer, warlockAnswer } from "../warlock.js";

export const ACTION_TEXTS = Object.freeze({
  doomsayer: "Doomsayer cannot be used while Shadowbolt is Exhausted or unavailable.",
  noGadgets: "You have no gadgets to sacrifice.",
  gadgetQuestion: "Which gadget do you want to sacrifice?",
  invalidGadget: "Invalid gadget selection.",
  sacrificeGadget: (name) => `Sacrifice and destroy ${name} to prevent all damage and effects of the incoming attack?`,
  gadgetDestroyed: (name) => `${name} was destroyed, preventing damage and effects from the incoming attack.`,
  wildShapeFocus: "You need 1 Focus to transform.",
  regenerating: "Regenerating is already active. Life unbound was not used and no Focus was spent.",
  invisible: "This character already has the Invisible Condition. Shadowblend was not used and no Focus was spent.",
  blindfight: "You have the Truesight Condition for melee combat purposes until the end of your next activation.",
  noShield: "No shield equipped in the offhand.",
  destroyShield: (name) => `Destroy the equipped shield: ${name}?`,
  noDefense: "Your Defense is 0: there is no Defense roll to reroll.",
  invokeSelf: "Use Invoke winds on yourself? Click Cancel for another target.",
  confidence: "Remember to apply Advantage to your next test.",
  inspire: "Remember to apply Advantage to your next offensive test (you and your allies).",
  aria: "\nAria of valor: You and all living allies recover 2 HP.",
  noAttack: (kind) => `No ${kind} attack available.`,
  targetReady: (name) => `${name} is not exhausted.`,
});

export const spend = (character, cost) => ({ ...character, focus: focusOf(character) - cost });
export const setExhausted = (character, skill, exhausted = true) => markSkills(character, { [skill.id]: exhausted });
export const done = (character, extra = {}) => ({ character, ...extra });
export const refuse = (message) => {
  tell(message);
  return null;
};

function dieEntry(label, die, details, extra = {}) {
  return { id: newRollId(), timestamp: Date.now(), dieType: "d6", label, roll1: die, total: die, details, ...extra };
}

// A refusal the runner tells; nothing is saved.
const refused = (message) => ({ messages: [message] });

// Asks which gadget, then whether to destroy it (`answers`: the position chosen, then yes or no).
function sacrificeGadget(character, answers) {
  const gadgets = characterGadgets(character);
  if (gadgets.length === 0) return refused(ACTION_TEXTS.noGadgets);
  if (answers.length === 0) {
    return { question: { heading: ACTION_TEXTS.gadgetQuestion, options: gadgets.map((g) => g.name || "Gadget"), invalid: ACTION_TEXTS.invalidGadget } };
  }
  const selected = gadgets[answers[0]];
  if (!selected) return refused(ACTION_TEXTS.invalidGadget);
  if (answers.length === 1) return { question: { confirm: ACTION_TEXTS.sacrificeGadget(selected.name) } };
  if (answers[1] !== true) return null;
  return done(dismantleSacrificed(character, selected.id), { messages: [ACTION_TEXTS.gadgetDestroyed(selected.name)] });
}

// The shield goes for good: off the body, out of the pack, out of the off hand.
function sacrificeShield(character, answers) {
  const token = character.offHandAttackId;
  const id = typeof token === "string" && token.startsWith(SHIELD_TOKEN_PREFIX) ? token.slice(SHIELD_TOKEN_PREFIX.length) : null;
  const shield = id ? listOf(character.equippedItems).find((entry) => entry?.id === id) : null;
  if (!shield) return refused(ACTION_TEXTS.noShield);
  if (answers.length === 0) return { question: { confirm: ACTION_TEXTS.destroyShield(shield.name) } };
  if (answers[0] !== true) return null;
  let next = unequipEntry(character, shield.id);
  delete next.offHandAttackId;
  if (shield.inventoryItemId) next = removeUnits(next, shield.inventoryItemId, 1) ?? next;
  return done({ ...next, defense: calculateDefense(next).score });
}

function fieldDressings(character, skill) {
  const die = rollDie(6);
  const roll = dieEntry("Field dressings (1d6 HP)", die, `Recovered ${die} HP.`, { healingAmount: die });
  return done(setExhausted(healSelf(character, die), skill), { rolls: [roll], openDiceRoller: true, sound: true });
}

function shadowsting(character, action) {
  const die = rollDie(6);
  const roll = dieEntry("Shadowsting (1d6 Chaos damage)", die, `Inflict ${die} Chaos damage.`, { damageTotal: die, damageType: "Chaos" });
  return done(spend(character, action.cost), { rolls: [roll], openDiceRoller: true, sound: true });
}

export function gadgetSacrificeUse(character, skill, action, ctx = {}) {
  return sacrificeGadget(character, ctx.answers ?? []);
}

export function battleSurgeryUse() {
  return { dialog: "battleSurgery" };
}

export function fleshImplantUse() {
  return { dialog: "fleshImplant" };
}

export function wildShapeUse(character) {
  return focusOf(character) < 1 ? refuse(ACTION_TEXTS.wildShapeFocus) : { dialog: "wildShape" };
}

export function armyOfOneUse(character, skill, action, ctx = {}) {
  return summonArmyAnswer(character, skill, action, ctx.answers ?? []);
}

// Its menu's use is its exhaust box.
export function regrowthUse() {
  return { toggle: true };
}

export function lifeUnboundUse(character, skill, action) {
  if (listOf(character.activeConditions).includes("Regenerating")) return refuse(ACTION_TEXTS.regenerating);
  return done(withConditions(spend(character, action.cost), "Regenerating"));
}

export function shadowblendUse(character, skill, action) {
  if (listOf(character.activeConditions).includes("Invisible")) return refuse(ACTION_TEXTS.invisible);
  return done(withConditions(spend(character, action.cost), "Invisible"));
}

export function bloodthirstyUse(character) {
  return done(healSelf(character, 1));
}

export function berserkUse(character) {
  return done(withConditions(character, "Enraged"));
}

export function blindfightUse(character, skill, action) {
  return done(spend(character, action.cost), { messages: [ACTION_TEXTS.blindfight] });
}

export function fieldDressingsUse(character, skill) {
  return fieldDressings(character, skill);
}

export function shieldMasteryUse(character, skill, action, ctx = {}) {
  return sacrificeShield(character, ctx.answers ?? []);
}

export function bloodTapUse(character, skill, action, ctx = {}) {
  const answer = bloodTapAnswer(character, skill, ctx.answers ?? []);
  // Its d6 of damage is shown like the other rolled uses.
  return answer?.character ? { ...answer, openDiceRoller: true, sound: true } : answer;
}

export function sacrificeUse(character, skill, action, ctx = {}) {
  const effective = ctx.effective ?? getEffectiveAttributes(character).effective;
  const answer = warlockAnswer(character, skill, effective, ctx.answers ?? []);
  return answer?.character ? { ...answer, character: spend(answer.character, action.cost) } : answer;
}

export function shadowstingUse(character, skill, action) {
  return shadowsting(character, action);
}

// On yourself (yes) it adds the condition; on another target (no) it only spends the Focus.
export function invokeWindsUse(character, skill, action, ctx = {}) {
  if (action.label !== "Levitating" && action.label !== "Flying") return undefined;
  const [onSelf] = ctx.answers ?? [];
  if (onSelf === undefined) return { question: { confirm: ACTION_TEXTS.invokeSelf } };
  return done(onSelf === true ? withConditions(spend(character, action.cost), action.label) : spend(character, action.cost));
}

export function magicSightUse(character, skill, action) {
  return done(withConditions(spend(character, action.cost), action.label));
}

export function resistanceToDamageUse(character, skill, action) {
  const types = listOf(character.resistanceDamageTypes);
  const next = withConditions(spend(character, action.cost), "Resistant to Damage");
  return done({ ...next, resistanceDamageTypes: types.includes(action.label) ? types : [...types, action.label] });
}

export function confidenceUse(character, skill) {
  return done(setExhausted({ ...character, focus: Math.min(6, focusOf(character) + 1) }, skill), { messages: [ACTION_TEXTS.confidence] });
}

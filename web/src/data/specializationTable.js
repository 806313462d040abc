// The thirty-six specializations: one permanent advanced path per character, opened by four
// levels in one class or two levels in each of two classes. The rules that read the table live
// in rules/character/specializations.js and rules/gadgets/refinedWiring.js.

// The Magineer's abilities only unlock gadget functions of the same names.
export const MAGINEER_UNLOCK_TEXT = "You can install this function in one of your gadgets at no complexity cost.";

export const REFINED_WIRING_DESCRIPTION =
  "Once across all gadgets, one instance of each known Sneaky, Tricky, and Utility function costs 0 Complexity (Refined wiring).";

function ability(name, typeTag, description) {
  return Object.freeze({ name, description, typeTags: Object.freeze([typeTag]) });
}

function specialization(name, requirements, description, abilities) {
  return Object.freeze({
    name,
    requirements: Object.freeze({ ...requirements }),
    description,
    abilities: Object.freeze(abilities),
  });
}

export const VAELMOOR_SPECIALIZATIONS = Object.freeze([
  specialization("Exarch", { Cleric: 4 },
    "The chosen vessel of a god. An Exarch's healing echoes back into their own body, and their prayers can call a soul back from beyond death.",
    [
      ability("Healing echo", "Passive", "Divine light flows both ways through you. Whenever you heal a creature with Cure wounds, you also recover HP equal to your WIS."),
      ability("True resurrection", "Passive", "Once per long rest you can perform a ten-minute rite over a creature that died within the last day. It returns to life with 1 HP, free of the Dead and Dying Conditions, though any lost limbs stay lost."),
    ]),
  specialization("Oracle", { Cleric: 2, Diplomatic: 2 },
    "Seers who read fate in omens, smoke and dreams. An Oracle is never caught unawares and can glimpse the shape of what is to come.",
    [
      ability("Awareness", "Passive", "Your inner sight never sleeps. You are immune to the Surprised Condition, and every short or long rest restores 1 extra Focus."),
      ability("Fortune telling", "Rest", "Cast the bones, read the cards or study the stars for a few minutes, then ask the Game Master one question about a danger or decision that lies ahead today. The answer is true, though it may be cryptic."),
    ]),
  specialization("Paladin", { Cleric: 2, Fighter: 2 },
    "Holy warriors who carry the light of their faith into battle in plate and steel, and whose prayers do not falter when their blows do.",
    [
      ability("Divine grace", "Passive", "Your god does not let your prayers fail. When your Cure wounds or Remove ailment fails, it still takes full effect, and the skill becomes exhausted."),
      ability("Heavybound casting", "Passive", "Years of praying in full armor have taught you to cast in it. Heavy armor no longer hinders your spells."),
    ]),
  specialization("Ascetic", { Cleric: 2, Monk: 2 },
    "Mystics who have shed the needs of the body, able to step halfway into the spirit world and strike with sacred force.",
    [
      ability("Ethereal form", "Rest", "Your body thins into spirit. You gain the Incorporeal Condition until the end of your next activation: you pass through walls and creatures and Normal damage cannot harm you."),
      ability("Sacred strikes", "Focus", "When you hit with a bare-hands attack, you can spend 1 Focus to fill the blow with holy power: it deals True damage, or 2 extra damage against undead."),
    ]),
  specialization("Cultist", { Cleric: 2, Rogue: 2 },
    "Devotees of a forbidden faith who brew ecstatic draughts in secret and whose patron will not let them die before their work is done.",
    [
      ability("Euphoria", "Rest", "Brew a Euphoria draught from sacred herbs and a drop of your own blood. The draught goes into your inventory, and whoever drinks it gains the High Condition."),
      ability("Reawakening", "Passive", "Your patron is not finished with you. Once per long rest, when you would become Dying, you wake a moment later with 1 HP instead."),
    ]),
  specialization("Forgepriest", { Cleric: 2, Tinker: 2 },
    "Priests of the holy forge who hammer prayers into metal. Their mechlings are blessed and their blades cleave the restless dead.",
    [
      ability("Divine Mechling", "Passive", "Your mechling is consecrated to your god. As an Action you can pray over it and roll a healing test against TN 3: on a success it recovers 2 HP."),
      ability("Necrocleaver", "Passive", "Holy runes etched into your gadgets burn the dead. Your gadget attacks deal True damage against undead."),
    ]),
  specialization("Veilkeeper", { Cleric: 2, Warlock: 2 },
    "Guardians of the veil between life and death, who pay in their own blood to keep others on this side of it.",
    [
      ability("Blood gift", "Fail", "Touch a wounded ally and make a CHA test. On a success you lose HP equal to the roll and the ally recovers twice as many HP. You can fall to 0 HP and become Dying this way."),
      ability("Final duty", "Passive", "Death waits until your work is done. When you become Dying, you can still take one last Action before you fall."),
    ]),
  specialization("Druid", { Cleric: 2, Wizard: 2 },
    "Keepers of the wild who draw on the old magic of root, stone and beast, and who can wear the shape of any animal they have known.",
    [
      ability("One with Nature", "Rest", "Kneel and listen to the land. You learn the lie of the country for a mile around, which creatures live there and whether anything unnatural has passed through."),
      ability("Wild shape", "Focus", "Spend 1 Focus to take the shape of a beast you have seen. You use the beast's features until you return to your own form as your Movement; you cannot use your skills while transformed."),
    ]),
  specialization("Ambassador", { Diplomatic: 4 },
    "Consummate diplomats, at home in any court and welcome at any table, whose blade is as quick as their tongue.",
    [
      ability("Fencer", "Passive", "Elegant swordplay keeps your wits sharp. You can spend 1 Focus to ready your exhausted Bewilder again."),
      ability("Friend to all", "Passive", "People warm to you at once. Strangers who have no reason to hate you treat you as a friend, and officials and nobles receive you as if your social level were 2 higher."),
    ]),
  specialization("Captain", { Diplomatic: 2, Fighter: 2 },
    "Born leaders who hold the line when others break and turn a band of fighters into a unit.",
    [
      ability("Aura of courage", "Passive", "Your courage is contagious. While you are conscious, you and your allies within 6 spaces cannot become Frightened or Panicked."),
      ability("Tactical order", "Passive", "Once in each of your activations you can give up your Movement to bark an order: one ally who can hear you takes their Movement at once."),
    ]),
  specialization("Master", { Diplomatic: 2, Monk: 2 },
    "Teachers of the still mind, whose calm can halt a raised fist and whose life force flows without end.",
    [
      ability("Fist of stillness", "Fail", "Touch a foe with an open palm and make a CHA test. On a success its anger drains away and it cannot attack until the end of its next activation."),
      ability("Life unbound", "Focus", "Spend 1 Focus to let your life force flow freely. You gain the Regenerating Condition."),
    ]),
  specialization("Spy", { Diplomatic: 2, Rogue: 2 },
    "Masters of disguise and deceit who can wear any face and speak with any voice.",
    [
      ability("Doppelganger", "Passive", "Given a few minutes and a good look at them, you can disguise yourself as any humanoid of about your size so well that only magic or a close friend sees through it."),
      ability("Voice weaver", "Passive", "You can imitate any voice you have heard. When you use a stolen voice to deceive someone, make a CHA test with advantage."),
    ]),
  specialization("Professor", { Diplomatic: 2, Tinker: 2 },
    "Learned inventors who lecture as they build, with a talkative mechling at their side and a flair for the theatrical.",
    [
      ability("Chatty Mechling", "Passive", "Your mechling can speak, understands every language you know and carries messages for you. It has its own opinions and shares them freely."),
      ability("Dramatic fall", "Passive", "When you are hit, you can collapse so convincingly that your enemies take you for dead. Your Play dead costs no Focus and is exhausted when used."),
    ]),
  specialization("Demoncaller", { Diplomatic: 2, Warlock: 2 },
    "Silver-tongued warlocks who bargain with demons instead of binding them, and whose servants come back when called twice.",
    [
      ability("Lasting pact", "Passive", "Your servants honour the bargain. Your summoned Evenfall servants stay until you dismiss them or they are destroyed, instead of leaving at the end of the scene."),
      ability("Second calling", "Rest", "Call on your pact a second time: ready one of your exhausted Summon Evenfall skills."),
    ]),
  specialization("Bard", { Diplomatic: 2, Wizard: 2 },
    "Spellsingers whose songs stir courage in their friends and hold whole crowds spellbound.",
    [
      ability("Aria of valor", "Passive", "Your Inspire becomes a song of valor: whenever you use it, you and all living allies who hear it also recover 2 HP."),
      ability("Enthrall", "Passive", "When you perform for a crowd, make a CHA test. On a success every listener who can hear you is spellbound and notices nothing else until your performance ends or they are attacked."),
    ]),
  specialization("Warrior", { Fighter: 4 },
    "Veterans of a hundred battles who stand like walls and fight like storms.",
    [
      ability("Bastion", "Passive", "You wear the heaviest armor like a second skin. Armor of Defense 3 no longer hinders your spells, and it never slows you down."),
      ability("Berserk", "Passive", "Whenever you choose, you can work yourself into a battle frenzy and gain the Enraged Condition without spending Focus."),
    ]),
  specialization("Soulblade", { Fighter: 2, Monk: 2 },
    "Warriors who make blade and body one, keeping the discipline of the open hand with a sword in the other.",
    [
      ability("Weapon and fist", "Passive", "A single one-handed weapon held in your main hand does not break your unarmed style: your Monk skills still work while you wield it, as long as your off hand holds nothing."),
      ability("Whirling counter", "Focus", "When a melee attack misses you, spend 1 Focus to spin and strike back: you make a melee attack against the attacker at once."),
    ]),
  specialization("Ranger", { Fighter: 2, Rogue: 2 },
    "Wardens of the wilds who track along unseen paths with a loyal wolf at their side.",
    [
      ability("Animal follower", "Passive", "A loyal wolf companion follows you and fights at your side. You can also make a WIS test to tame a wild animal that is not hostile to you."),
      ability("Trailblender", "Passive", "You move through the wild without a trace. You and the allies travelling with you leave no tracks, and forests, hills and swamps do not slow you down."),
    ]),
  specialization("Gearsmith", { Fighter: 2, Tinker: 2 },
    "Smiths of war machines who forge silver into every edge and armor plates into their mechlings.",
    [
      ability("Silverforge", "Passive", "Every weapon you build is edged with silver. Your gadget attacks and your mechling's attacks deal Silver damage."),
      ability("Sturdy Mechling", "Passive", "Your mechling is built on a reinforced frame. It has more HP and better Defense than an ordinary mechling, and its Plating upgrades protect it better."),
    ]),
  specialization("Dreadblade", { Fighter: 2, Warlock: 2 },
    "Black knights sworn to the powers of Evenfall, whose blades snuff out life and whose servants' claws gleam with silver.",
    [
      ability("Life snuff", "Passive", "When your melee attack brings a living creature to 0 HP, it dies at once instead of becoming Dying."),
      ability("Silver claws", "Rest", "Your Evenfall servants' claws gleam with silver. While this skill is exhausted, the melee attacks of your active Evenfall servants deal Silver damage."),
    ]),
  specialization("Eldritch", { Fighter: 2, Wizard: 2 },
    "Spellswords steeped in alchemy, who cast freely in light armor and get more out of every potion than anyone else.",
    [
      ability("Alchemical receptiveness", "Passive", "Your body is attuned to alchemy. Potions and elixirs you drink restore 1 extra HP when they heal you, and their other effects last twice as long."),
      ability("Lightbound casting", "Passive", "Light armor no longer hinders your spells."),
    ]),
  specialization("Doshi", { Monk: 4 },
    "Grandmasters of the unarmed arts, whose fists can darken the sun and whose bodies shrug off poison and disease.",
    [
      ability("Eclipse fist", "Passive", "Your bare-hands attacks deal Silver damage, and a critical hit also leaves the target Blinded until the end of its next activation."),
      ability("Immunity surge", "Rest", "Flood your body with inner strength. Until your next rest you are immune to the Bleeding, Corroding, Poisoned and Sickened Conditions; dismiss the surge when the danger is past."),
    ]),
  specialization("Phantom", { Monk: 2, Rogue: 2 },
    "Shadow-dancers who split into a storm of illusory selves and vanish into the dark.",
    [
      ability("Army of one", "Rest", "Summon semi-illusory clones of yourself, one for each of your character levels. Each clone has 1 HP and attacks in melee or at range for 2 damage. Choose their damage when you summon them: Normal for free, Silver for 2 Focus, an element of your choice for 3 Focus, or True for 5 Focus."),
      ability("Shadowblend", "Focus", "Spend 1 Focus to melt into the shadows. You gain the Invisible Condition."),
    ]),
  specialization("Mindforged", { Monk: 2, Tinker: 2 },
    "Monks who wear their gadgets like a second skin and will sacrifice one to turn aside a killing blow.",
    [
      ability("Gadget sacrifice", "Passive", "When an attack would hit you, you can destroy one of your gadgets to prevent all damage and effects of that attack."),
      ability("Harmonious crafts", "Passive", "Your gadgets are part of your discipline. Wearing or wielding a gadget never breaks your unarmed style."),
    ]),
  specialization("Voidwalker", { Monk: 2, Warlock: 2 },
    "Wanderers of the void who turn curses aside onto their servants and strike with the force of the beyond.",
    [
      ability("Evenfall ward", "Passive", "When you gain the Confused, Dominated, Frightened, Panicked, Paralyzed or Shocked Condition, you can pass it on to one of your active Evenfall servants instead."),
      ability("Fist of the beyond", "Passive", "The void flows through your strikes. Your bare-hands attacks deal Chaos damage."),
    ]),
  specialization("Spellfist", { Monk: 2, Wizard: 2 },
    "Battle-mages who channel their spells through their fists.",
    [
      ability("Falling star fist", "Passive", "Magic lingers in your hands after you cast. When you hit with a bare-hands attack in the same activation in which you cast a spell, the blow deals 2 extra damage."),
      ability("Phoenix punch", "Focus", "Spend 1 Focus and strike with a fist wreathed in flame: make a STR test. On a success you deal Silver/Fire damage equal to the roll plus your WIS; on a critical the target is also Burning and Prone, and you may punch again."),
    ]),
  specialization("Assassin", { Rogue: 4 },
    "Killers who end a fight before it begins with a single perfect blow.",
    [
      ability("Deathblow", "Passive", "Your Sneak attack deals double damage against a Surprised, Sleeping, Paralyzed or Unconscious target."),
      ability("True strike", "Passive", "You know exactly where to strike. When you roll a critical with an attack, the blow deals True damage."),
    ]),
  specialization("Wirelinker", { Rogue: 2, Tinker: 2 },
    "Saboteurs and smugglers who wire their gadgets into a hidden arsenal of tricks.",
    [
      ability("Arsenal", "Passive", "You can carry one more gadget than usual, and swapping the gadget you wear costs you no Action."),
      ability("Refined wiring", "Passive", REFINED_WIRING_DESCRIPTION),
    ]),
  specialization("Shadowbinder", { Rogue: 2, Warlock: 2 },
    "Rogues who strike with the raw chaos of Evenfall and send their servants out unseen.",
    [
      ability("Chaos strike", "Passive", "Evenfall darkness clings to your blades. Your Sneak attack deals Chaos damage."),
      ability("Subtle servants", "Passive", "Your Evenfall servants move as unseen as you do. You can spend 1 Focus to ready your exhausted Vanish again."),
    ]),
  specialization("Trickster", { Rogue: 2, Wizard: 2 },
    "Illusionists and pranksters who turn every spell into mischief.",
    [
      ability("Prank", "Fail", "Make an INT test to play a magical prank on a creature you can see within 12 spaces. On a success it is knocked Prone, turned Dizzy or struck Mute (your choice) until the end of its next activation."),
      ability("Spectral hands", "Passive", "Invisible spectral hands obey your will. You can lift, open and handle objects up to 6 spaces away as if you held them yourself."),
    ]),
  specialization("Artificer", { Tinker: 4 },
    "Master inventors whose gadgets glow with ingenuity and whose mechlings are small marvels.",
    [
      ability("Luminary", "Passive", "Your designs are years ahead of their time. Each of your gadgets can hold one more function than usual."),
      ability("Improved Mechling", "Passive", "Your mechling is your masterpiece. It has one more upgrade slot, and its attacks deal 1 extra damage."),
    ]),
  specialization("Fleshgrafter", { Tinker: 2, Warlock: 2 },
    "Surgeons of flesh and steel who graft new strength onto their servants and onto themselves.",
    [
      ability("Battle surgery", "Passive", "Between fights you operate on your Evenfall servants, grafting armor plates or weapons onto them. Choose the graft your servants carry; it changes their statistics until you choose another."),
      ability("Flesh implant", "Passive", "You have grafted an implant into your own body. Choose its benefit; it lasts until you replace the implant."),
    ]),
  specialization("Magineer", { Tinker: 2, Wizard: 2 },
    "Engineers of the arcane who build spell-batteries and amplifiers into their gadgets.",
    [
      ability("Arcane battery", "Passive", MAGINEER_UNLOCK_TEXT),
      ability("Dart amplifier", "Passive", MAGINEER_UNLOCK_TEXT),
    ]),
  specialization("Pactmaster", { Warlock: 4 },
    "Warlocks whose pact has grown into a true bond: the gate to Evenfall stands open to them and their soul is tied to their servants.",
    [
      ability("Evenfall gate", "Passive", "The gate to Evenfall stands open to you. Your Blood funnel heals your servant without costing you any HP, and a critical heals twice as much."),
      ability("Soul link", "Passive", "Your Blood link binds souls, not only blood: the link between you and your servant becomes a soul link."),
    ]),
  specialization("Necromancer", { Warlock: 2, Wizard: 2 },
    "Masters of death who raise undead minions and whose curses can feed their own life.",
    [
      ability("Doomsayer", "Passive", "Speak a word of doom through your Shadowbolt. The bolt strikes for a d6 damage, and on a critical its stolen life also heals you for a d6 plus 2 HP; when the bolt fails, Shadowbolt is exhausted."),
      ability("Necromancy", "Passive", "You command undead minions: a skeleton and a zombie serve you. The attacks of undead that follow you deal Silver damage, and their presence does not drain your Focus."),
    ]),
  specialization("Archmage", { Wizard: 4 },
    "Wizards at the height of their art, who bend the elements to their will and cast two darts where others cast one.",
    [
      ability("Elementalist", "Passive", "The elements answer you gladly. Your spells that deal Acid, Cold, Fire or Lightning damage deal 1 extra damage."),
      ability("Twin Darts", "Passive", "Your Magic dart splits in two. On a success it strikes two different targets, each taking the full damage."),
    ]),
]);

/** The specialization of that exact name, or undefined. */
export function findSpecialization(name) {
  return VAELMOOR_SPECIALIZATIONS.find((record) => record.name === name);
}

# Caller: a Ruby component that calls through its references, to Ruby and to C++.
class Caller
  attr_writer :kinds, :adder, :relay, :again

  def add_in_cpp(a, b)
    @adder.add(a, b)
  end

  # Ruby -> C++ -> Ruby.
  def relay(a, b)
    @relay.relay(a, b)
  end

  def person_name_in_cpp(name)
    @adder.personName(REXML::Document.new("<Person xmlns='http://orvane.test/person'><name>#{name}</name><age>1</age></Person>"))
  end

  def describe_in_ruby(value)
    @kinds.describe(value)
  end

  # What calling the Kinds component through the proxy raises, as "Class:message".
  def failure_of(operation, *arguments)
    @kinds.send(operation, *arguments)
    'no failure'
  rescue StandardError => e
    "#{e.class}:#{e.message}"
  end

  # A value sent to Kinds#echo through the proxy and back, as "Class:inspect".
  def echo_through_proxy(kind)
    value = { 'wide' => 2**62 + 1, 'exact' => 2**70, 'inexact' => 2**70 + 1, 'nul' => "a\0b" }[kind]
    back = @kinds.echo(value)
    "#{back.class}:#{back.inspect}"
  rescue StandardError => e
    "#{e.class}:#{e.message}"
  end

  # Calls itself through its reference again, n levels deep, or without end.
  def countdown(n)
    n.zero? ? 0 : @again.countdown(n - 1)
  end

  def forever
    @again.forever
  end

  def located_sum(a, b)
    SCA.locateService('CppAdder').add(a, b)
  end
end

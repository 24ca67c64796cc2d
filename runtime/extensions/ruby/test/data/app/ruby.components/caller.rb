# Caller: a Ruby component that calls through its references, to Ruby and to C++.
class Caller
  attr_writer :kinds, :adder, :relay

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

  def located_sum(a, b)
    SCA.locateService('CppAdder').add(a, b)
  end
end
